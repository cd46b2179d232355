// The main window's side of the response window: opens its module on first
// use (the program never links the plotting library), keeps it fed with the
// selected page and saves its settings with the main window's.
#pragma once

#include "ui/response_window_interface.h"

#include <QObject>
#include <QStringList>
#include <array>

namespace zentavo::ui {

class ResponseWindowHost : public QObject {
    Q_OBJECT
public:
    ResponseWindowHost(const QString &settingsPath, QObject *parent);
    ~ResponseWindowHost() override;

    // Every recalculation of either page, and the page the main window shows.
    void recordPage(const PageValues &values);
    void selectPage(PageValues::Page page);

    // Throws std::runtime_error when the module cannot be opened.
    void show();
    // At start-up: shows the window when it was open at the last save. A
    // module that cannot be opened is reported on stderr.
    void restore();
    // Writes the window's settings when it was opened in this run; throws
    // settings::WriteError.
    void saveSettings();

    // Null until the window is first shown.
    QWidget *window() const;

signals:
    // The Frequency page's four field texts, to be typed in and analysed there.
    void frequencyFieldsRequested(const QStringList &texts);

private:
    ResponseWindow *load();
    void forwardSelectedPage();
    void placeBesideMainWindow();

    QString m_settingsPath;
    std::array<PageValues, 2> m_pages;
    PageValues::Page m_selected = PageValues::Page::Frequency;
    ResponseWindow *m_window = nullptr;
};

}  // namespace zentavo::ui
