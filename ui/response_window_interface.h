// What the main window and the response window, a module loaded on first
// use, know of each other: plain values and a QWidget, nothing of the plot.
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <array>
#include <functional>

class QRect;
class QWidget;

namespace zentavo::ui {

// A page as the main window's last recalculation left it.
struct PageValues {
    enum class Page { Frequency, Components };
    Page page = Page::Frequency;
    // As read by the page, in its units. Frequency: R1, R2, R3 (kohm), C (nF);
    // Components: FL, FH (Hz), gain, C (nF), Q. Meaningful with results, and
    // the first `fieldsRead` when cleared: a cascade needs no Q.
    std::array<double, 5> fields{};
    bool cleared = true;
    QString clearedBecause;  // one line, when cleared
    std::size_t fieldsRead = 0;
};

// The window the module builds.
class ResponseWindow {
public:
    // The Frequency page's four field texts (R1, R2, R3 in kohm, C in nF) that
    // the user asked to analyse there.
    using TransferHandler = std::function<void(const QStringList &fieldTexts)>;

    virtual ~ResponseWindow() = default;
    virtual QWidget *widget() = 0;
    // A plain callback rather than a signal: the module's classes are not
    // linked into the program, so no signal of theirs can be named there.
    virtual void setTransferHandler(TransferHandler handler) = 0;
    // Before its first showing: where the main window's frame is and the part
    // of it (its fields) to leave in sight, in desktop coordinates. Used only
    // when the settings hold no place for the window.
    virtual void placeBeside(const QRect &mainFrame, const QRect &keepVisible) = 0;
    // Shows the page; the window is redrawn at once when visible.
    virtual void showPage(const PageValues &values) = 0;
    // Writes the window's section of the settings file: its inputs, geometry
    // and whether it is open. Throws settings::WriteError.
    virtual void saveSettings() = 0;
};

// The module's root object.
class ResponseWindowFactory {
public:
    virtual ~ResponseWindowFactory() = default;
    // A hidden top-level window with its settings read from `settingsPath`;
    // deleting its widget deletes it.
    virtual ResponseWindow *create(const QString &settingsPath) = 0;
};

}  // namespace zentavo::ui

#define ZentavoResponseWindowFactory_iid "hu.zentavo.ResponseWindowFactory/1"
Q_DECLARE_INTERFACE(zentavo::ui::ResponseWindowFactory, ZentavoResponseWindowFactory_iid)
