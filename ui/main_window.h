// The main window: the schematic, the Frequency and Components pages, "Info"
// and "Vége". Loads the settings at its first showing, saves them on close.
#pragma once

#include "ui/response_window_interface.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zentavo::ui {

class InfoWindow;
class ResponseWindowHost;
class SvgPicture;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // settingsPath: the file the window loads and saves.
    explicit MainWindow(const QString &settingsPath, QWidget *parent = nullptr);

    // Writes the nine fields and the selected page; throws when the file cannot be written.
    void saveSettings();

signals:
    // The first activation has loaded the settings file.
    void settingsLoaded();
    // A page recalculated: what the response window shows of it.
    void pageRecalculated(const zentavo::ui::PageValues &values);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The analysis of a built filter: R1, R2, R3 and C in, four figures out.
    struct FrequencyPage {
        QWidget *page = nullptr;
        QLineEdit *r1 = nullptr, *r2 = nullptr, *r3 = nullptr, *capacitance = nullptr;
        QLabel *centreFrequency = nullptr, *bandwidth = nullptr, *gain = nullptr, *quality = nullptr;
    };
    // The design of a filter: band edges, gain, C and Q in, three resistors out.
    struct ComponentsPage {
        QWidget *page = nullptr;
        QLineEdit *lowerEdge = nullptr, *upperEdge = nullptr, *gain = nullptr, *capacitance = nullptr,
                  *quality = nullptr;
        QLabel *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
    };
    struct Buttons {
        QPushButton *info = nullptr;
        QPushButton *graph = nullptr;
        QPushButton *quit = nullptr;
    };

    void createUi();
    void createPages();
    void createConnections();
    void centreOnDesktop();

    // Handlers. A fault they raise unwinds them; createConnections() shows it in the error box.
    void loadSettingsAndCalculate();
    void recalculateFrequencyPage();
    void recalculateComponentsPage();
    void showInfoWindow();
    void showResponseWindow();
    void typeFrequencyFields(const QStringList &texts);
    void undoTransfer();
    void saveSoon();
    void loadSettings();
    void saveFields();

    // The fields in the order of the settings entries.
    std::array<QLineEdit *, 9> settingsFields() const;

    SvgPicture *m_schematic = nullptr;
    QTabWidget *m_pages = nullptr;
    FrequencyPage m_frequency;
    ComponentsPage m_components;
    Buttons m_buttons;
    ResponseWindowHost *m_response = nullptr;
    InfoWindow *m_infoWindow = nullptr;  // built when first shown

    QString m_settingsPath;
    bool m_activated = false;
    bool m_settingsLoaded = false;
    // What the Frequency page's fields held before "Átvisz" filled them, until
    // the user edits one of them.
    QStringList m_beforeTransfer;
    QTimer m_saveTimer;  // the fields saved a moment after the last edit
};

}  // namespace zentavo::ui
