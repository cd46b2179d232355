// The program's entry: the application, the main window, and the saves that a
// stop signal or the end of the session asks for.
#include "StopSignals.h"
#include "Unit1.h"
#include "settings/settings.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

#include <cstdio>
#include <optional>

namespace {

// Outside the close path nobody can answer an error box: stderr it is.
void saveOrReport(TForm1 &form)
{
    try {
        form.WriteIniFile();
    } catch (const std::exception &fault) {
        std::fprintf(stderr, "%s\n", fault.what());
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zentavo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zentavo.svg")));

    TForm1 form(zentavo::settings::settingsPath(QCoreApplication::applicationFilePath()));

    // Only once the settings are loaded is there anything to save: a stop
    // before that ends the program the default way, leaving the file alone.
    std::optional<zentavo::ui::StopSignals> stopSignals;
    QObject::connect(&form, &TForm1::settingsLoaded, &app, [&] {
        stopSignals.emplace();
        QObject::connect(&*stopSignals, &zentavo::ui::StopSignals::stopRequested, &app, [&form] {
            saveOrReport(form);
            QCoreApplication::exit(0);
        });
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                         [&form](QSessionManager &) { saveOrReport(form); });
    });

    form.show();
    return app.exec();
}
