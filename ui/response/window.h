// The response window ("Átvitel"): the selected page's filter as curves and
// figures, with standard parts, tolerance and the op-amp as inputs.
#pragma once

#include "ui/response/analysis.h"
#include "ui/response_window_interface.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace zentavo::settings {
struct ResponseSettings;
}

namespace zentavo::response {

class CascadeSection;
class FiguresPanel;
class ResponsePlot;

class Window : public QWidget, public ui::ResponseWindow {
    Q_OBJECT
public:
    explicit Window(const QString &settingsPath);

    QWidget *widget() override { return this; }
    void showPage(const ui::PageValues &values) override;
    void saveSettings() override;

    // What the export writes, to `path`; false when it could not be written.
    bool savePng(const QString &path);
    bool saveSvg(const QString &path) const;
    bool saveCsv(const QString &path) const;
    bool saveNetlist(const QString &path) const;

    // The analysis shown; none while the page is cleared or unusable.
    const std::optional<Analysis> &analysis() const { return m_analysis; }
    Inputs inputs() const;

signals:
    void transferRequested(const QStringList &fieldTexts);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct InputWidgets {
        QComboBox *series = nullptr;
        QDoubleSpinBox *resistorTolerance = nullptr;
        QDoubleSpinBox *capacitorTolerance = nullptr;
        QDoubleSpinBox *gbw = nullptr;  // MHz
    };
    struct Buttons {
        QPushButton *transfer = nullptr;
        QToolButton *save = nullptr;
    };

    QWidget *createInputs();
    QWidget *createButtons();
    void createLayout();
    void applySettings(const settings::ResponseSettings &stored);
    void restoreGeometry(const settings::ResponseSettings &stored);

    void selectSeries();
    void refresh();
    void showProblem(const QString &problem);
    void showCascade();
    void exportWithDialog(const QString &caption, const QString &filter,
                          const std::function<bool(const QString &)> &save);

    QString m_settingsPath;
    ui::PageValues m_values;
    bool m_stale = true;  // the page changed while the window was hidden
    std::optional<Analysis> m_analysis;

    InputWidgets m_inputs;
    Buttons m_buttons;
    QStackedWidget *m_content = nullptr;  // the plot, or the line saying why there is none
    ResponsePlot *m_plot = nullptr;
    QLabel *m_problem = nullptr;
    QLabel *m_readout = nullptr;
    FiguresPanel *m_figures = nullptr;
    QLabel *m_gbwNeeded = nullptr;
    CascadeSection *m_cascade = nullptr;  // more than one stage on the Components page
};

}  // namespace zentavo::response
