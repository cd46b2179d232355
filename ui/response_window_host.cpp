// Loads the response window's module on first use and forwards the pages to it.
#include "ui/response_window_host.h"

#include "settings/response_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace zentavo::ui {

namespace {

// Index into m_pages, which holds one entry per page: Frequency 0, Components 1.
std::size_t slot(PageValues::Page page)
{
    return page == PageValues::Page::Frequency ? 0 : 1;
}

// Beside the program in the build tree, under the library folder once installed.
QStringList moduleCandidates()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(QStringLiteral(ZENTAVO_RESPONSE_MODULE)),
            programFolder.filePath(QStringLiteral(ZENTAVO_MODULE_FOLDER "/" ZENTAVO_RESPONSE_MODULE))};
}

}  // namespace

ResponseWindowHost::ResponseWindowHost(const QString &settingsPath, QObject *parent)
    : QObject(parent)
    , m_settingsPath(settingsPath)
{}

ResponseWindowHost::~ResponseWindowHost()
{
    // Deleting the widget deletes the window object with it, so m_window must not be deleted as
    // well.
    if (m_window)
        delete m_window->widget();
}

void ResponseWindowHost::recordPage(const PageValues &values)
{
    // Stored even while no window exists or the other page is selected: load() and selectPage()
    // forward the stored values later, without a recalculation.
    m_pages[slot(values.page)] = values;
    if (values.page == m_selected)
        forwardSelectedPage();
}

void ResponseWindowHost::selectPage(PageValues::Page page)
{
    m_selected = page;
    forwardSelectedPage();
}

void ResponseWindowHost::forwardSelectedPage()
{
    if (m_window)
        m_window->showPage(m_pages[slot(m_selected)]);
}

ResponseWindow *ResponseWindowHost::load()
{
    // One window serves the whole run; only a failed load is tried again, as m_window then stays
    // null.
    if (m_window)
        return m_window;
    QString problems;
    for (const QString &path : moduleCandidates()) {
        // The loader going out of scope does not unload the module; only an explicit unload()
        // would, so the window's code stays in memory.
        QPluginLoader loader(path);
        // A module that fails to load gives a null instance, which the cast passes on as null, so
        // it ends in the same branch as a root object of another type.
        auto *factory = qobject_cast<ResponseWindowFactory *>(loader.instance());
        if (!factory) {
            problems += u'\n' + loader.errorString();
            continue;
        }
        // Set before the calls below, because placeBesideMainWindow() and forwardSelectedPage()
        // both work on m_window.
        m_window = factory->create(m_settingsPath);
        placeBesideMainWindow();
        m_window->setTransferHandler([this](const QStringList &texts) { emit frequencyFieldsRequested(texts); });
        forwardSelectedPage();
        return m_window;
    }
    throw std::runtime_error(
        (QCoreApplication::translate("ResponseWindowHost",
                                     "Az „Átvitel” ablak nem nyitható meg: a programmal telepített modulja hiányzik "
                                     "vagy sérült. Telepítse újra a programot.\n\nRészletek:")
         + problems)
            .toStdString());
}

// The main window's frame and its pages (the fields), for the first place.
void ResponseWindowHost::placeBesideMainWindow()
{
    const auto *main = qobject_cast<QWidget *>(parent());
    // Without a visible main window there is no frame to measure, so the window gets no suggested
    // place.
    if (!main || !main->isVisible())
        return;
    // The whole frame stands in for the fields when the page widget is not found.
    QRect fields = main->frameGeometry();
    if (const auto *pages = main->findChild<QWidget *>(QStringLiteral("PageControl1")))
        fields = QRect(pages->mapToGlobal(QPoint(0, 0)), pages->size());
    m_window->placeBeside(main->frameGeometry(), fields);
}

void ResponseWindowHost::show()
{
    QWidget *window = load()->widget();
    window->show();
    window->raise();
    window->activateWindow();
}

void ResponseWindowHost::restore()
{
    // Checked first, so that a start with the window closed does not load the module.
    if (!settings::loadResponseSettings(m_settingsPath).open)
        return;
    try {
        load()->widget()->show();
    } catch (const std::exception &problem) {
        // Start-up goes on without the window; a later show() tries the module again.
        std::fprintf(stderr, "%s\n", problem.what());
    }
}

void ResponseWindowHost::saveSettings()
{
    if (m_window)
        m_window->saveSettings();
}

QWidget *ResponseWindowHost::window() const
{
    return m_window ? m_window->widget() : nullptr;
}

}  // namespace zentavo::ui
