// The response window's cascade: its inputs on the Components page, and with
// more than one stage the stage rows and the analysis the window shows, whose
// joint part choice and spread a worker thread completes.
#pragma once

#include "settings/cascade_settings.h"
#include "ui/response/cascade_analysis.h"
#include "ui/response/safe_write.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QWidgetList>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace zentavo::response {

class CascadeSection : public QObject {
    Q_OBJECT
public:
    explicit CascadeSection(QObject *parent = nullptr);
    // Stops the worker: the module may be unloaded once the window is gone.
    ~CascadeSection() override;

    // For the window's layout: the inputs box (right column), the stage rows
    // (under the plot), the worker's status (right column).
    QWidget *inputsBox() const;
    QWidget *stageRows() const;
    QWidget *details() const;
    // What the stage rows need to show each stage's parts and errors; 0
    // while they are hidden.
    int answerWidth() const;
    // What Tab visits, in the order they are seen: the stage rows (one
    // stop), then the inputs.
    QWidgetList contentFocusOrder() const;
    QWidgetList inputsFocusOrder() const;

    struct State {
        bool active;      // the cascade shows this page, or `problem` says why it cannot
        QString problem;  // one line
    };
    // Every page the window shows; cancels work under way.
    State showPage(const ui::PageValues &values, const Inputs &inputs);
    bool isActive() const { return m_active && m_analysis.has_value(); }

    void applySettings(const settings::CascadeSettings &stored);
    settings::CascadeSettings settings() const;
    CascadeInputs cascadeInputs() const;

    const std::optional<Analysis> &analysis() const { return m_analysis; }
    // The selected stage's standard R1, R2, R3 (kohm) and C (nF) as the
    // Frequency page's field texts; empty without a selection, or for a
    // section that is not a band-pass.
    QStringList selectedStageTexts() const;
    bool hasSelection() const;

    // How a worker's answer ended: shown; cancelled by a newer page; or
    // finished, but for a page no longer shown.
    enum class WorkEnd { Shown, Cancelled, Stale };
    Q_ENUM(WorkEnd)
    // The latest worker is done, though its answer may still be on its way.
    bool workDone() const { return m_work.isFinished(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void inputsChanged();
    void transferAllowed(bool allowed);
    void workFinished(zentavo::response::CascadeSection::WorkEnd end);

private:
    void createInputs();
    void createContent();
    void createDetails();
    void updateInputs();
    void showAnalysis();
    void showStaggeredRow(int row);
    void showSectionRow(int row);
    void setCell(int row, int column, const QString &text);
    void fitTable();
    void showStatus();
    void startWork();
    void cancelWork();
    void finishWork(quint64 generation, const CompletionKey &key, const std::optional<circuit::JointChoice> &result);

    struct InputWidgets {
        QGroupBox *box = nullptr;
        QFormLayout *form = nullptr;
        QSpinBox *stages = nullptr;
        QComboBox *shape = nullptr;
        QDoubleSpinBox *ripple = nullptr;
        QCheckBox *headroomOrder = nullptr;
        QComboBox *topology = nullptr;  // a row of kForms
        QComboBox *capacitors = nullptr;
        QWidget *formRow = nullptr;  // the form and the capacitors' series
        QLabel *note = nullptr;
    };
    InputWidgets m_inputs;
    QTableWidget *m_table = nullptr;
    int m_tableWidth = 0;  // what every column takes
    QWidget *m_details = nullptr;
    QLabel *m_status = nullptr;

    bool m_active = false;
    double m_capacitanceNf = 0;  // as the page read it, for the transfer
    std::optional<Analysis> m_analysis;
    // Every page shown counts; a worker's answer for an older count is stale.
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFuture<std::optional<circuit::JointChoice>> m_work;
    std::optional<StoredJoint> m_cached;  // the last answer, for a change the work does not depend on
    QThreadPool m_pool;                   // one thread: a cancelled search leaves the core to the next
};

}  // namespace zentavo::response
