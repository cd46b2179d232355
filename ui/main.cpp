// The program's entry: the application, the main window, and the saves that a
// stop signal or the end of the session asks for.
#include "settings/settings.h"
#include "translations/language.h"
#include "ui/artwork.h"
#include "ui/main_window.h"
#include "ui/stop_signals.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <optional>

namespace {

// Where packages and installs put the program: it keeps no settings there.
const QStringList kInstallFolders = zentavo::settings::installFolders(QStringLiteral(ZENTAVO_INSTALL_BINDIR));

// Outside the close path nobody can answer an error box: stderr it is.
void saveOrReport(zentavo::ui::MainWindow &window)
{
    try {
        window.saveSettings();
    } catch (const std::exception &fault) {
        std::fprintf(stderr, "%s\n", fault.what());
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zentavo::translations::installTranslations(zentavo::translations::systemLanguage());
    QGuiApplication::setDesktopFileName(QStringLiteral("zentavo"));
    QApplication::setWindowIcon(zentavo::ui::svgIcon(QStringLiteral(":/zentavo.svg")));

    zentavo::ui::MainWindow window(
        zentavo::settings::settingsPath(QCoreApplication::applicationFilePath(), kInstallFolders));

    // Only once the settings are loaded is there anything to save: a stop
    // before that ends the program the default way, leaving the file alone.
    std::optional<zentavo::ui::StopSignals> stopSignals;
    QObject::connect(&window, &zentavo::ui::MainWindow::settingsLoaded, &app, [&] {
        stopSignals.emplace();
        QObject::connect(&*stopSignals, &zentavo::ui::StopSignals::stopRequested, &app, [&window] {
            saveOrReport(window);
            QCoreApplication::exit(0);
        });
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                         [&window](QSessionManager &) { saveOrReport(window); });
    });

    window.show();
    return app.exec();
}
