#include "ui/response/window.h"

#include "circuit/netlist.h"
#include "circuit/series.h"
#include "settings/response_settings.h"
#include "ui/response/cascade_plot.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figures_panel.h"
#include "ui/response/plot.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace zentavo::response {

namespace {

constexpr double kHzPerMhz = 1e6;
constexpr QSize kDefaultSize{1280, 760};

QDoubleSpinBox *percentBox(const char *name)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(0, settings::kMaxTolerancePercent);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" %"));
    return box;
}

bool writeFile(const QString &path, const std::string &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size())
           && file.flush();
}

}  // namespace

Window::Window(const QString &settingsPath)
    : QWidget(nullptr, Qt::Window)
    , m_settingsPath(settingsPath)
{
    setObjectName(QStringLiteral("ResponseWindow"));
    setWindowTitle(QStringLiteral("Átvitel"));
    // The main window's close ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    createLayout();
    const settings::ResponseSettings stored = settings::loadResponseSettings(m_settingsPath);
    applySettings(stored);
    restoreGeometry(stored);
}

QWidget *Window::createInputs()
{
    auto *box = new QGroupBox(QStringLiteral("Bemenetek"));
    auto *form = new QFormLayout(box);
    m_inputs.series = new QComboBox;
    m_inputs.series->setObjectName(QStringLiteral("Series"));
    for (const circuit::Series series : circuit::kAllSeries)
        m_inputs.series->addItem(QString::fromLatin1(circuit::seriesName(series)));
    m_inputs.resistorTolerance = percentBox("ResistorTolerance");
    m_inputs.capacitorTolerance = percentBox("CapacitorTolerance");
    m_inputs.gbw = new QDoubleSpinBox;
    m_inputs.gbw->setObjectName(QStringLiteral("Gbw"));
    m_inputs.gbw->setRange(settings::kMinGbwHz / kHzPerMhz, settings::kMaxGbwHz / kHzPerMhz);
    m_inputs.gbw->setDecimals(3);
    m_inputs.gbw->setSuffix(QStringLiteral(" MHz"));
    form->addRow(QStringLiteral("&Sor:"), m_inputs.series);
    form->addRow(QStringLiteral("&Ellenállások tűrése:"), m_inputs.resistorTolerance);
    form->addRow(QStringLiteral("&Kondenzátorok tűrése:"), m_inputs.capacitorTolerance);
    form->addRow(QStringLiteral("&Műveleti erősítő GBW:"), m_inputs.gbw);

    connect(m_inputs.series, &QComboBox::currentIndexChanged, this, &Window::selectSeries);
    for (QDoubleSpinBox *input : {m_inputs.resistorTolerance, m_inputs.capacitorTolerance, m_inputs.gbw})
        connect(input, &QDoubleSpinBox::valueChanged, this, &Window::refresh);
    return box;
}

QWidget *Window::createButtons()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_buttons.transfer = new QPushButton(QStringLiteral("Át&visz"));
    m_buttons.transfer->setObjectName(QStringLiteral("Transfer"));
    m_buttons.transfer->setToolTip(
        QStringLiteral("A szabványos R1, R2, R3 és C a Frekvencia lapra, ahol a lap szabályai szerint elemezhető."));
    connect(m_buttons.transfer, &QPushButton::clicked, this, [this] {
        // Cascade hook: the selected stage.
        const QStringList texts = m_cascade->isActive() ? m_cascade->selectedStageTexts() : m_analysis->fieldTexts;
        if (!texts.isEmpty())
            emit transferRequested(texts);
    });

    m_buttons.save = new QToolButton;
    m_buttons.save->setObjectName(QStringLiteral("Save"));
    m_buttons.save->setText(QStringLiteral("&Mentés"));
    m_buttons.save->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_buttons.save);
    using namespace std::placeholders;
    const struct {
        const char *caption, *filter;
        std::function<bool(const QString &)> save;
    } exports[] = {
        {"Ábra (PNG)…", "PNG kép (*.png)", std::bind(&Window::savePng, this, _1)},
        {"Ábra (SVG)…", "SVG rajz (*.svg)", std::bind(&Window::saveSvg, this, _1)},
        {"Átvitel (CSV)…", "CSV táblázat (*.csv)", std::bind(&Window::saveCsv, this, _1)},
        {"Kapcsolás (ngspice)…", "ngspice kapcsolás (*.cir)", std::bind(&Window::saveNetlist, this, _1)},
    };
    for (const auto &kind : exports) {
        const QString caption = QString::fromUtf8(kind.caption), filter = QString::fromUtf8(kind.filter);
        menu->addAction(caption, this,
                        [this, caption, filter, save = kind.save] { exportWithDialog(caption, filter, save); });
    }
    m_buttons.save->setMenu(menu);
    layout->addStretch();
    layout->addWidget(m_buttons.transfer);
    layout->addWidget(m_buttons.save);
    return row;
}

void Window::createLayout()
{
    // Cascade hook: the first child, so that it stops its worker before its widgets go.
    m_cascade = new CascadeSection(this);
    m_plot = new ResponsePlot;
    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("Problem"));
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setWordWrap(true);
    m_content = new QStackedWidget;
    m_content->addWidget(m_plot);
    m_content->addWidget(m_problem);
    m_readout = new QLabel;
    m_readout->setObjectName(QStringLiteral("Readout"));
    m_readout->setMinimumHeight(m_readout->fontMetrics().height());
    connect(m_plot, &ResponsePlot::readoutChanged, m_readout, &QLabel::setText);

    auto *left = new QVBoxLayout;
    left->addWidget(m_content, 1);
    left->addWidget(m_readout);

    m_figures = new FiguresPanel;
    m_gbwNeeded = new QLabel;
    m_gbwNeeded->setObjectName(QStringLiteral("GbwNeeded"));
    m_gbwNeeded->setWordWrap(true);
    auto *right = new QVBoxLayout;
    right->addWidget(createInputs());
    right->addWidget(m_figures);
    right->addWidget(m_gbwNeeded);
    right->addStretch();
    right->addWidget(createButtons());

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(8);
    layout->addLayout(right, 0);

    // Cascade hook: its inputs under ours, its plot and stage rows as content, its figures beside.
    m_content->addWidget(m_cascade->content());
    right->insertWidget(right->indexOf(m_figures), m_cascade->inputsBox());
    right->insertWidget(right->indexOf(m_gbwNeeded) + 1, m_cascade->details());
    connect(m_cascade->plot(), &CascadePlot::readoutChanged, m_readout, &QLabel::setText);
    connect(m_cascade, &CascadeSection::inputsChanged, this, &Window::refresh);
    connect(m_cascade, &CascadeSection::transferAllowed, m_buttons.transfer, &QPushButton::setEnabled);
}

void Window::applySettings(const settings::ResponseSettings &stored)
{
    const circuit::Series series = circuit::seriesFromName(stored.series.toStdString()).value_or(circuit::Series::E24);
    const QSignalBlocker a(m_inputs.series), b(m_inputs.resistorTolerance), c(m_inputs.capacitorTolerance),
        d(m_inputs.gbw);
    m_inputs.series->setCurrentIndex(int(std::ranges::find(circuit::kAllSeries, series) - circuit::kAllSeries.begin()));
    m_inputs.resistorTolerance->setValue(
        stored.resistorTolerancePercent.value_or(circuit::defaultResistorTolerancePercent(series)));
    m_inputs.capacitorTolerance->setValue(stored.capacitorTolerancePercent);
    m_inputs.gbw->setValue(stored.gbwHz / kHzPerMhz);
    m_cascade->applySettings(stored.cascade);  // Cascade hook
}

// Where it was, when the monitor it was on is still there; otherwise only its size.
void Window::restoreGeometry(const settings::ResponseSettings &stored)
{
    resize(stored.geometry ? stored.geometry->size() : kDefaultSize);
    if (!stored.geometry)
        return;
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == stored.screen && screen->availableGeometry().intersects(*stored.geometry)) {
            setGeometry(*stored.geometry);
            return;
        }
    }
}

void Window::saveSettings()
{
    settings::ResponseSettings current;
    current.series = m_inputs.series->currentText();
    current.resistorTolerancePercent = m_inputs.resistorTolerance->value();
    current.capacitorTolerancePercent = m_inputs.capacitorTolerance->value();
    current.gbwHz = m_inputs.gbw->value() * kHzPerMhz;
    current.geometry = geometry();
    current.screen = screen()->name();
    current.open = isVisible();
    current.cascade = m_cascade->settings();  // Cascade hook
    settings::saveResponseSettings(m_settingsPath, current);
}

Inputs Window::inputs() const
{
    Inputs inputs;
    inputs.series = circuit::kAllSeries[std::size_t(m_inputs.series->currentIndex())];
    inputs.tolerance = {m_inputs.resistorTolerance->value(), m_inputs.capacitorTolerance->value()};
    inputs.opamp.gbw = m_inputs.gbw->value() * kHzPerMhz;
    return inputs;
}

// A new series comes with its usual resistor tolerance.
void Window::selectSeries()
{
    const QSignalBlocker oneRefresh(m_inputs.resistorTolerance);
    m_inputs.resistorTolerance->setValue(circuit::defaultResistorTolerancePercent(inputs().series));
    refresh();
}

void Window::showPage(const ui::PageValues &values)
{
    m_values = values;
    refresh();
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        refresh();
}

// Only a window on screen does the work; a hidden one catches up when shown.
void Window::refresh()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // Cascade hook: more than one stage on the Components page is the cascade's to show.
    if (const CascadeSection::State cascade = m_cascade->showPage(m_values, inputs()); cascade.active)
        return cascade.problem.isEmpty() ? showCascade() : showProblem(cascade.problem);
    if (m_values.cleared)
        return showProblem(m_values.clearedBecause);
    Outcome outcome = analyse(m_values, inputs());
    if (!outcome.analysis)
        return showProblem(outcome.problem);
    m_analysis = std::move(outcome.analysis);
    m_plot->showAnalysis(*m_analysis);
    m_figures->showBlocks(figureBlocks(*m_analysis));
    m_gbwNeeded->setText(gbwNeededText(m_analysis->report.gbwNeeded));
    m_content->setCurrentWidget(m_plot);
    m_figures->setVisible(true);
    m_gbwNeeded->setVisible(true);
    m_buttons.transfer->setEnabled(m_analysis->page == ui::PageValues::Page::Components);
    m_buttons.save->setEnabled(true);
}

// Cascade hook: the cascade's plot and figures in place of the single stage's.
void Window::showCascade()
{
    m_analysis.reset();
    m_content->setCurrentWidget(m_cascade->content());
    m_figures->setVisible(false);
    m_gbwNeeded->setVisible(false);
    m_buttons.transfer->setEnabled(m_cascade->hasSelection());
    m_buttons.save->setEnabled(true);
}

void Window::showProblem(const QString &problem)
{
    m_analysis.reset();
    m_problem->setText(problem);
    m_content->setCurrentWidget(m_problem);
    m_readout->clear();
    m_figures->setVisible(false);
    m_gbwNeeded->setVisible(false);
    m_buttons.transfer->setEnabled(false);
    m_buttons.save->setEnabled(false);
}

void Window::exportWithDialog(const QString &caption, const QString &filter,
                              const std::function<bool(const QString &)> &save)
{
    const QString path = QFileDialog::getSaveFileName(this, caption, QString(), filter);
    if (!path.isEmpty() && !save(path))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Nem sikerült menteni: %1").arg(path));
}

bool Window::savePng(const QString &path)
{
    if (m_cascade->isActive())  // Cascade hook
        return m_cascade->savePng(path);
    return m_analysis && m_plot->savePng(path);
}

bool Window::saveSvg(const QString &path) const
{
    if (m_cascade->isActive())  // Cascade hook
        return m_cascade->saveSvg(path);
    return m_analysis && m_plot->saveSvg(path);
}

// The export describes the filter exactly as its field texts read, so that
// zentavo-calc given the same texts writes the same bytes.
bool Window::saveCsv(const QString &path) const
{
    if (m_cascade->isActive())  // Cascade hook
        return m_cascade->saveCsv(path);
    if (!m_analysis)
        return false;
    const circuit::Parts parts = *partsFromFieldTexts(m_analysis->fieldTexts);
    const auto points =
        circuit::sweep(parts, m_analysis->report.opamp, circuit::defaultSweep(circuit::idealFigures(parts).f0));
    return writeFile(path, circuit::responseCsv(points));
}

bool Window::saveNetlist(const QString &path) const
{
    if (m_cascade->isActive())  // Cascade hook
        return m_cascade->saveNetlist(path);
    if (!m_analysis)
        return false;
    const circuit::Parts parts = *partsFromFieldTexts(m_analysis->fieldTexts);
    return writeFile(path, circuit::netlist(parts, m_analysis->report.opamp,
                                            circuit::defaultSweep(circuit::idealFigures(parts).f0)));
}

}  // namespace zentavo::response
