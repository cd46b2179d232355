// The response window ("Átvitel"): the selected page's filter as curves and
// figures, with standard parts, tolerance and the op-amp as inputs.
#pragma once

#include "ui/response/analysis.h"
#include "ui/response/safe_write.h"
#include "ui/response_window_interface.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace zentavo::settings {
struct ResponseSettings;
}

namespace zentavo::circuit {
struct CatalogueModel;
}

namespace zentavo::response {

class CascadeSection;
class FiguresPanel;
class NumberBox;
class OpAmpChooser;
class OpAmpFitTable;
class ResponsePlot;
class SchematicView;

class Window : public QWidget, public ui::ResponseWindow {
    Q_OBJECT
public:
    explicit Window(const QString &settingsPath);

    QWidget *widget() override { return this; }
    void setTransferHandler(TransferHandler handler) override { m_transfer = std::move(handler); }
    void placeBeside(const QRect &mainFrame, const QRect &keepVisible) override;
    void showPage(const ui::PageValues &values) override;
    void saveSettings() override;

    // What each export writes, to `path`: empty on success, otherwise why not
    // (in the user's language); a failed export leaves an existing file as it was.
    QString savePng(const QString &path) const;
    QString saveSvg(const QString &path) const;
    QString saveCsv(const QString &path) const;
    QString saveNetlist(const QString &path) const;
    QString saveSchematicSvg(const QString &path) const;
    QString saveSchematicPng(const QString &path) const;

    // The analysis shown, of one stage or a cascade; none while the page is
    // cleared or unusable.
    const std::optional<Analysis> &analysis() const { return m_analysis; }
    Inputs inputs() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct InputWidgets {
        QComboBox *series = nullptr;
        NumberBox *resistorTolerance = nullptr;
        NumberBox *capacitorTolerance = nullptr;
        OpAmpChooser *opamp = nullptr;  // sets the four figures below from a catalogue part
        NumberBox *gbw = nullptr;       // Hz
        NumberBox *openLoopGain = nullptr;
        QCheckBox *compensate = nullptr;
        NumberBox *voltageNoise = nullptr;  // V/sqrt(Hz)
        NumberBox *currentNoise = nullptr;  // A/sqrt(Hz)
        NumberBox *fullScale = nullptr;     // V rms
    };
    struct Buttons {
        QPushButton *transfer = nullptr;
        QToolButton *save = nullptr;
    };
    struct ExportKind {
        const char *caption, *filter, *extension;
        QString (Window::*save)(const QString &) const;
    };

    QWidget *createInputs();
    QWidget *createNoiseInputs();
    QWidget *createButtons();
    void createLayout();
    void setFocusOrder();
    void applySettings(const settings::ResponseSettings &stored);
    void restoreGeometry(const settings::ResponseSettings &stored);

    void selectSeries();
    void showPartFigures(const circuit::CatalogueModel &model);
    void opAmpFigureEdited();
    void showDefaultResistorTolerance();
    void inputsChanged();
    void refresh();
    void showProblem(const QString &problem);
    void showFigures(bool shown);
    void showDetails();
    void refreshForShown();
    void exportWithDialog(const ExportKind &kind);
    QByteArray exportBytes(ExportFormat format) const;
    QString save(const QString &path, ExportFormat format) const;
    void saveSoon();
    void saveNow();
    Outcome analysePage();
    void showAnalysis(Analysis analysis);
    QStringList transferTexts() const;
    void fitSplit();
    int placeStageRows(int left);
    void fitSideTexts();
    void showPartWarnings(const circuit::Analysis &analysis);
    QString saveSchematic(const QString &path, const QByteArray &bytes) const;

    QString m_settingsPath;
    TransferHandler m_transfer;
    ui::PageValues m_values;
    bool m_stale = true;  // the page changed while the window was hidden
    std::optional<Analysis> m_analysis;
    // The resistor tolerance the user typed; until then each page's default.
    std::optional<double> m_typedResistorTolerance;
    bool m_placed = false;  // a geometry came from the settings or placeBeside()
    QTimer m_saveTimer;     // settings saved a moment after the last change

    InputWidgets m_inputs;
    Buttons m_buttons;
    QWidget *m_plotPanel = nullptr;       // the plot and its legend: what the pictures show
    QStackedWidget *m_content = nullptr;  // the plot, or the line saying why there is none
    ResponsePlot *m_plot = nullptr;
    QLabel *m_legend = nullptr;
    QLabel *m_targetNote = nullptr;
    QSplitter *m_splitter = nullptr;
    QVBoxLayout *m_underPlot = nullptr;  // the plot, then the stage rows where they fit there
    QVBoxLayout *m_underBoth = nullptr;  // the plot and the side, then the stage rows where not
    QScrollArea *m_side = nullptr;       // the figures, then the inputs
    QWidget *m_inputsPanel = nullptr;    // the inputs, which fold away
    QTabWidget *m_sideTabs = nullptr;    // m_side, then the time figures and sensitivities
    bool m_splitMoved = false;           // by the user: the window no longer fits the figures
    struct FittedSplit {
        int total, side, given;  // the splitter's room, the side asked for, the side it gave
        bool operator==(const FittedSplit &) const = default;
    };
    FittedSplit m_fittedSplit{};  // the last split asked for
    QLabel *m_problem = nullptr;
    QLabel *m_readout = nullptr;
    QComboBox *m_plotKind = nullptr;  // a row of kPlotKinds
    FiguresPanel *m_figures = nullptr;
    FiguresPanel *m_noiseFigures = nullptr;   // what the filter adds
    FiguresPanel *m_timeFigures = nullptr;    // in time
    FiguresPanel *m_sensitivities = nullptr;  // which part moves which figure
    QLabel *m_gbwNeeded = nullptr;            // or the open-loop gain, when that is what is short
    QLabel *m_partWarnings = nullptr;         // parts no shop sells
    QLabel *m_saveProblem = nullptr;          // the last live save of the settings failed
    CascadeSection *m_cascade = nullptr;      // more than one stage on the Components page
    SchematicView *m_schematic = nullptr;     // the chosen parts drawn, on the side's third tab
    OpAmpFitTable *m_fitTable = nullptr;      // the catalogue's verdicts, on the side's last tab
};

}  // namespace zentavo::response
