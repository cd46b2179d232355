// The window's widgets, its settings and its exports; the maths is the
// circuit engine's, reached through analyse().
#include "ui/response/window.h"

#include "circuit/defaults.h"
#include "circuit/netlist.h"
#include "circuit/series.h"
#include "settings/response_settings.h"
#include "settings/settings.h"
#include "ui/placement.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figures_panel.h"
#include "ui/response/noise_figures.h"
#include "ui/response/number_box.h"
#include "ui/response/opamp_chooser.h"
#include "ui/response/opamp_fit_table.h"
#include "ui/response/part_warnings.h"
#include "ui/response/plot.h"
#include "ui/response/plot_common.h"
#include "ui/response/plot_kinds.h"
#include "ui/response/plot_source.h"
#include "ui/response/safe_write.h"
#include "ui/response/schematic_view.h"
#include "ui/response/time_figures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>

namespace zentavo::response {

namespace {

constexpr QSize kDefaultSize{1280, 760};
// Below what the inputs and plots need, the window's body scrolls: small
// enough for a 1024×600 screen at scale 2, with the buttons in sight.
constexpr QSize kMinimumSize{360, 260};
constexpr int kSaveDelayMs = 1000;

NumberBox *percentBox(const char *name)
{
    auto *box = new NumberBox(name, "%", NumberDisplay::Fixed, 0, settings::kMaxTolerancePercent, 2);
    box->setSingleStep(0.5);
    return box;
}

QByteArray bytesOf(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace

Window::Window(const QString &settingsPath)
    : QWidget(nullptr, Qt::Window)
    , m_settingsPath(settingsPath)
{
    setObjectName(QStringLiteral("ResponseWindow"));
    setWindowTitle(tr("Átvitel"));
    // The main window's close ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(kMinimumSize);
    createLayout();
    const settings::ResponseSettings stored = settings::loadResponseSettings(m_settingsPath);
    applySettings(stored);
    restoreGeometry(stored);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &Window::saveNow);
}

QWidget *Window::createInputs()
{
    auto *box = new QGroupBox(tr("Bemenetek"));
    auto *form = new QFormLayout(box);
    m_inputs.series = new QComboBox;
    m_inputs.series->setObjectName(QStringLiteral("Series"));
    for (const circuit::Series series : circuit::kAllSeries)
        m_inputs.series->addItem(QString::fromLatin1(circuit::seriesName(series)));
    m_inputs.resistorTolerance = percentBox("ResistorTolerance");
    m_inputs.capacitorTolerance = percentBox("CapacitorTolerance");
    m_inputs.gbw =
        new NumberBox("Gbw", "Hz", NumberDisplay::Prefixed, settings::kMinGbwHz, settings::kMaxGbwHz, 0, 1e6);
    m_inputs.openLoopGain =
        new NumberBox("OpenLoopGain", "", NumberDisplay::Plain, settings::kMinOpenLoopGain, settings::kMaxOpenLoopGain);
    form->addRow(tr("&Sor:"), m_inputs.series);
    form->addRow(tr("&Ellenállások tűrése:"), m_inputs.resistorTolerance);
    form->addRow(tr("&Kondenzátorok tűrése:"), m_inputs.capacitorTolerance);
    m_inputs.opamp = new OpAmpChooser(settings::besideSettings(m_settingsPath, QStringLiteral("opamps.tsv")));
    form->addRow(tr("Műveleti erősítő típ&usa:"), m_inputs.opamp);
    form->addRow(tr("Műveleti erősítő &GBW:"), m_inputs.gbw);
    form->addRow(tr("&A0 (nyílthurkú erősítés):"), m_inputs.openLoopGain);
    m_inputs.compensate = new QCheckBox(tr("Tervezés a műve&leti erősítőhöz"));
    m_inputs.compensate->setObjectName(QStringLiteral("Compensate"));
    m_inputs.compensate->setToolTip(tr("Az ideális R1, R2, R3 úgy, hogy a szűrő ezzel a műveleti erősítővel érje el "
                                       "a célt; a szabványos értékek is ehhez igazodnak."));
    form->addRow(m_inputs.compensate);
    connect(m_inputs.compensate, &QCheckBox::toggled, this, &Window::inputsChanged);

    connect(m_inputs.series, &QComboBox::currentIndexChanged, this, &Window::selectSeries);
    connect(m_inputs.resistorTolerance, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        m_typedResistorTolerance = value;
        inputsChanged();
    });
    // Before the recomputation: it reads the chooser.
    for (QDoubleSpinBox *input : {m_inputs.gbw, m_inputs.openLoopGain})
        connect(input, &QDoubleSpinBox::valueChanged, this, &Window::opAmpFigureEdited);
    for (QDoubleSpinBox *input : {m_inputs.capacitorTolerance, m_inputs.gbw, m_inputs.openLoopGain})
        connect(input, &QDoubleSpinBox::valueChanged, this, &Window::inputsChanged);
    connect(m_inputs.opamp, &OpAmpChooser::partChosen, this, [this](const circuit::CatalogueModel &model) {
        showPartFigures(model);
        inputsChanged();
    });
    return box;
}

// On the side's second tab, with what they move.
QWidget *Window::createNoiseInputs()
{
    auto *box = new QGroupBox(tr("Zaj"));
    auto *form = new QFormLayout(box);
    // A spin box rounds its value to its decimals: these reach femto.
    constexpr int kFemto = 18;
    // In the units of op-amps' datasheets, in which a bare number is read.
    m_inputs.voltageNoise =
        new NumberBox("VoltageNoise", "V/√Hz", NumberDisplay::Prefixed, 0, settings::kMaxVoltageNoise, kFemto, 1e-9);
    m_inputs.currentNoise =
        new NumberBox("CurrentNoise", "A/√Hz", NumberDisplay::Prefixed, 0, settings::kMaxCurrentNoise, kFemto, 1e-12);
    m_inputs.fullScale = new NumberBox("FullScale", "V", NumberDisplay::Prefixed, settings::kMinFullScale,
                                       settings::kMaxFullScale, kFemto);
    form->addRow(tr("Zaj&feszültség (en):"), m_inputs.voltageNoise);
    form->addRow(tr("&Zajáram (in):"), m_inputs.currentNoise);
    form->addRow(tr("&Teljes kivezérlés (rms):"), m_inputs.fullScale);
    for (QDoubleSpinBox *input : {m_inputs.voltageNoise, m_inputs.currentNoise})
        connect(input, &QDoubleSpinBox::valueChanged, this, &Window::opAmpFigureEdited);
    for (QDoubleSpinBox *input : {m_inputs.voltageNoise, m_inputs.currentNoise, m_inputs.fullScale})
        connect(input, &QDoubleSpinBox::valueChanged, this, &Window::inputsChanged);
    return box;
}

QWidget *Window::createButtons()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_buttons.transfer = new QPushButton(tr("Át&visz"));
    m_buttons.transfer->setObjectName(QStringLiteral("Transfer"));
    m_buttons.transfer->setToolTip(
        tr("A szabványos R1, R2, R3 és C a Frekvencia lapra, ahol a lap szabályai szerint elemezhető."));
    connect(m_buttons.transfer, &QPushButton::clicked, this, [this] {
        const QStringList texts = transferTexts();
        if (m_transfer && !texts.isEmpty())
            m_transfer(texts);
    });

    m_buttons.save = new QToolButton;
    m_buttons.save->setObjectName(QStringLiteral("Save"));
    m_buttons.save->setText(tr("&Mentés"));
    m_buttons.save->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_buttons.save);
    static const ExportKind kExports[] = {
        {QT_TR_NOOP("Ábra (&PNG)…"), QT_TR_NOOP("PNG kép (*.png)"), "png", &Window::savePng},
        {QT_TR_NOOP("Ábra (&SVG)…"), QT_TR_NOOP("SVG rajz (*.svg)"), "svg", &Window::saveSvg},
        {QT_TR_NOOP("Átvitel (&CSV)…"), QT_TR_NOOP("CSV táblázat (*.csv)"), "csv", &Window::saveCsv},
        {QT_TR_NOOP("Kapcsolás (&ngspice)…"), QT_TR_NOOP("ngspice kapcsolás (*.cir)"), "cir", &Window::saveNetlist},
        {QT_TR_NOOP("&Kapcsolási rajz (SVG)…"), QT_TR_NOOP("SVG rajz (*.svg)"), "svg", &Window::saveSchematicSvg},
        {QT_TR_NOOP("Kapcsolási &rajz (PNG)…"), QT_TR_NOOP("PNG kép (*.png)"), "png", &Window::saveSchematicPng},
    };
    for (const ExportKind &kind : kExports)
        menu->addAction(tr(kind.caption), this, [this, &kind] { exportWithDialog(kind); });
    m_buttons.save->setMenu(menu);

    m_plotKind = new QComboBox;
    m_plotKind->setObjectName(QStringLiteral("PlotKind"));
    for (const PlotKind &kind : kPlotKinds)
        m_plotKind->addItem(tr(kind.caption), QString::fromLatin1(kind.key));
    connect(m_plotKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_plot->showKind(std::size_t(index));
        refreshForShown();
        saveSoon();
    });
    auto *kindLabel = new QLabel(tr("Á&bra:"));
    kindLabel->setBuddy(m_plotKind);
    layout->addWidget(kindLabel);
    layout->addWidget(m_plotKind);
    layout->addWidget(m_readout, 1);
    layout->addWidget(m_buttons.transfer);
    layout->addWidget(m_buttons.save);
    return row;
}

void Window::createLayout()
{
    // Cascade hook: the first child, so that it stops its worker before its widgets go.
    m_cascade = new CascadeSection(this);
    m_plot = new ResponsePlot(QStringLiteral("ResponsePlot"));
    m_legend = new WrappingLabel;
    m_legend->setObjectName(QStringLiteral("Legend"));
    m_legend->setTextFormat(Qt::RichText);
    connect(m_plot, &ResponsePlot::legendChanged, m_legend, &QLabel::setText);
    m_plotPanel = new QWidget;
    m_plotPanel->setObjectName(QStringLiteral("PlotPanel"));
    auto *plotLayout = new QVBoxLayout(m_plotPanel);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->addWidget(m_plot, 1);
    plotLayout->addWidget(m_legend);
    m_targetNote = new WrappingLabel;
    m_targetNote->setObjectName(QStringLiteral("TargetNote"));
    plotLayout->addWidget(m_targetNote);

    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("Problem"));
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setWordWrap(true);
    // The plot over a cascade's stage rows, where they fit beside the side.
    auto *answer = new QWidget;
    answer->setObjectName(QStringLiteral("Answer"));
    m_underPlot = new QVBoxLayout(answer);
    m_underPlot->setContentsMargins(0, 0, 0, 0);
    m_underPlot->addWidget(m_plotPanel, 1);
    m_underPlot->addWidget(m_cascade->stageRows());
    m_content = new QStackedWidget;
    m_content->addWidget(answer);
    m_content->addWidget(m_problem);
    m_readout = new QLabel;
    m_readout->setObjectName(QStringLiteral("Readout"));
    m_readout->setMinimumHeight(m_readout->fontMetrics().height());
    connect(m_plot, &ResponsePlot::readoutChanged, m_readout, &QLabel::setText);

    m_figures = new FiguresPanel;
    m_figures->setObjectName(QStringLiteral("FigureGrid"));
    // Grids of their own: their captions do not widen the figures' columns.
    m_timeFigures = new FiguresPanel;
    m_timeFigures->setObjectName(QStringLiteral("TimeFigures"));
    m_sensitivities = new FiguresPanel;
    m_sensitivities->setObjectName(QStringLiteral("Sensitivities"));
    m_noiseFigures = new FiguresPanel;
    m_noiseFigures->setObjectName(QStringLiteral("NoiseFigures"));
    m_gbwNeeded = new QLabel;
    m_gbwNeeded->setObjectName(QStringLiteral("GbwNeeded"));
    m_gbwNeeded->setWordWrap(true);
    m_partWarnings = new QLabel;
    m_partWarnings->setObjectName(QStringLiteral("PartWarnings"));
    m_partWarnings->setWordWrap(true);
    auto *side = new QWidget;
    auto *right = new QVBoxLayout(side);
    // The answer first, the inputs that made it under it, folded on request.
    right->addWidget(m_figures);
    right->addWidget(m_gbwNeeded);
    right->addWidget(m_partWarnings);
    auto *fold = new QToolButton;
    fold->setObjectName(QStringLiteral("InputsFold"));
    fold->setText(tr("Bemenetek"));
    fold->setCheckable(true);
    fold->setChecked(true);
    fold->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fold->setArrowType(Qt::DownArrow);
    fold->setAutoRaise(true);
    m_inputsPanel = new QWidget;
    m_inputsPanel->setObjectName(QStringLiteral("InputsPanel"));
    auto *inputsLayout = new QVBoxLayout(m_inputsPanel);
    inputsLayout->setContentsMargins(0, 0, 0, 0);
    inputsLayout->addWidget(createInputs());
    connect(fold, &QToolButton::toggled, this, [this, fold](bool open) {
        fold->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_inputsPanel->setVisible(open);
    });
    right->addWidget(fold);
    right->addWidget(m_inputsPanel);
    right->addStretch();
    // The figures scroll rather than push the buttons off a small screen.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("Figures"));
    scroll->setWidget(side);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: Tab into a field scrolls it into sight.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_side = scroll;
    scroll->viewport()->installEventFilter(this);

    // Time and sensitivities on a tab of their own: the figures stay in sight at the default size.
    auto *timeSide = new QWidget;
    auto *timeLayout = new QVBoxLayout(timeSide);
    timeLayout->addWidget(createNoiseInputs());
    timeLayout->addWidget(m_noiseFigures);
    timeLayout->addWidget(m_timeFigures);
    timeLayout->addWidget(m_sensitivities);
    timeLayout->addStretch();
    auto *timeScroll = new QScrollArea;
    timeScroll->setObjectName(QStringLiteral("TimeSide"));
    timeScroll->setWidget(timeSide);
    timeScroll->setWidgetResizable(true);
    timeScroll->setFrameShape(QFrame::NoFrame);
    timeScroll->setFocusPolicy(Qt::NoFocus);
    m_sideTabs = new QTabWidget;
    m_sideTabs->setObjectName(QStringLiteral("SideTabs"));
    m_sideTabs->setDocumentMode(true);
    // Not a Tab stop: Ctrl+Tab from the inputs turns its pages.
    m_sideTabs->setFocusPolicy(Qt::NoFocus);
    m_sideTabs->addTab(scroll, tr("Jellemzők"));
    m_sideTabs->addTab(timeScroll, tr("Zaj, idő, érzékenység"));
    m_schematic = new SchematicView;
    m_schematic->setObjectName(QStringLiteral("Schematic"));
    m_sideTabs->addTab(m_schematic, tr("Kapcsolási rajz"));
    m_fitTable = new OpAmpFitTable;
    m_sideTabs->addTab(m_fitTable, tr("Műveleti erősítők"));
    // In a window too small for the captions, every tab stays in sight,
    // shortened, rather than behind arrows that would be Tab stops.
    m_sideTabs->setUsesScrollButtons(false);
    m_sideTabs->setElideMode(Qt::ElideRight);
    for (int tab = 0; tab < m_sideTabs->count(); ++tab)
        m_sideTabs->setTabToolTip(tab, m_sideTabs->tabText(tab));
    connect(m_sideTabs, &QTabWidget::currentChanged, this, [this] {
        refreshForShown();
        showDetails();
        saveSoon();
    });

    auto *splitter = new QSplitter;
    m_splitter = splitter;
    splitter->addWidget(m_content);
    splitter->addWidget(m_sideTabs);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { m_splitMoved = true; });

    // Where the side leaves them too little room, the stage rows go under
    // both, across the window (see placeStageRows).
    auto *whole = new QWidget;
    m_underBoth = new QVBoxLayout(whole);
    m_underBoth->setContentsMargins(0, 0, 0, 0);
    m_underBoth->addWidget(splitter, 1);
    // Smaller than its parts need, the window scrolls them; the buttons stay in sight.
    auto *body = new QScrollArea;
    body->setObjectName(QStringLiteral("Body"));
    body->setWidget(whole);
    body->setWidgetResizable(true);
    body->setFrameShape(QFrame::NoFrame);
    body->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(body, 1);
    m_saveProblem = new QLabel;
    m_saveProblem->setObjectName(QStringLiteral("SaveProblem"));
    m_saveProblem->setWordWrap(true);
    m_saveProblem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_saveProblem->hide();
    layout->addWidget(m_saveProblem);
    layout->addWidget(createButtons());

    // Cascade hook: its inputs under ours, its worker's status beside the figures.
    inputsLayout->addWidget(m_cascade->inputsBox());
    right->insertWidget(right->indexOf(m_gbwNeeded) + 1, m_cascade->details());
    connect(m_cascade, &CascadeSection::inputsChanged, this, &Window::inputsChanged);
    connect(m_cascade, &CascadeSection::transferAllowed, this,
            [this] { m_buttons.transfer->setEnabled(!transferTexts().isEmpty()); });
    // The joint choice arrives later with other parts: the same analysis, completed.
    connect(m_cascade, &CascadeSection::workFinished, this, [this](CascadeSection::WorkEnd end) {
        if (end == CascadeSection::WorkEnd::Shown && m_cascade->isActive())
            showAnalysis(*m_cascade->analysis());
    });
    // The inputs whole, never slivers: the side scrolls down, the window across.
    const int inputs = std::max(m_inputs.series->parentWidget()->minimumSizeHint().width(),
                                m_cascade->inputsBox()->minimumSizeHint().width());
    scroll->setMinimumWidth(inputs + right->contentsMargins().left() + right->contentsMargins().right()
                            + scroll->verticalScrollBar()->sizeHint().width());
    setFocusOrder();
}

// Tab in the order the window is read: the plots and the stage rows, the
// inputs down the side, the row of buttons.
void Window::setFocusOrder()
{
    QWidgetList order{m_plot};
    order << m_cascade->contentFocusOrder() << findChild<QToolButton *>(QStringLiteral("InputsFold")) << m_inputs.series
          << m_inputs.resistorTolerance << m_inputs.capacitorTolerance << m_inputs.opamp << m_inputs.gbw
          << m_inputs.openLoopGain << m_inputs.compensate << m_cascade->inputsFocusOrder() << m_inputs.voltageNoise
          << m_inputs.currentNoise << m_inputs.fullScale << m_plotKind << m_buttons.transfer << m_buttons.save;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Window::applySettings(const settings::ResponseSettings &stored)
{
    const circuit::Series series =
        circuit::seriesFromName(stored.series.toStdString()).value_or(circuit::kDefaultSeries);
    const QSignalBlocker a(m_inputs.series), b(m_inputs.resistorTolerance), c(m_inputs.capacitorTolerance),
        d(m_inputs.gbw), e(m_inputs.openLoopGain), f(m_inputs.compensate), g(m_inputs.voltageNoise),
        h(m_inputs.currentNoise), i(m_inputs.fullScale);
    m_inputs.series->setCurrentIndex(int(std::ranges::find(circuit::kAllSeries, series) - circuit::kAllSeries.begin()));
    m_typedResistorTolerance = stored.resistorTolerancePercent;
    showDefaultResistorTolerance();
    m_inputs.capacitorTolerance->setValue(stored.capacitorTolerancePercent);
    m_inputs.gbw->setValue(stored.gbwHz);
    m_inputs.openLoopGain->setValue(stored.openLoopGain);
    m_inputs.compensate->setChecked(stored.compensate);
    m_inputs.voltageNoise->setValue(stored.voltageNoise);
    m_inputs.currentNoise->setValue(stored.currentNoise);
    m_inputs.fullScale->setValue(stored.fullScale);
    // The part as the catalogue has it now; an unknown name is custom.
    m_inputs.opamp->choose(stored.opamp);
    if (const circuit::ListedOpAmp *part = m_inputs.opamp->chosen())
        showPartFigures(circuit::opAmpOf(part->part));
    m_cascade->applySettings(stored.cascade);  // Cascade hook
    const auto kind = std::ranges::find_if(kPlotKinds, [&](const PlotKind &k) { return stored.plot == k.key; });
    m_plotKind->setCurrentIndex(kind == kPlotKinds.end() ? 0 : int(kind - kPlotKinds.begin()));
    m_sideTabs->setCurrentIndex(stored.sideTab);
}

// Where it was, when the monitor it was on is still there, fitted to that
// monitor; otherwise only its size, fitted to the main screen.
void Window::restoreGeometry(const settings::ResponseSettings &stored)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QRect available = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    if (!stored.geometry) {
        resize(ui::fittedToScreen(QRect(available.topLeft(), kDefaultSize), available, kMinimumSize).size());
        return;
    }
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == stored.screen && screen->availableGeometry().intersects(*stored.geometry)) {
            setGeometry(ui::fittedToScreen(*stored.geometry, screen->availableGeometry(), kMinimumSize));
            m_placed = true;
            return;
        }
    }
    resize(ui::fittedToScreen(*stored.geometry, available, kMinimumSize).size());
}

// A place kept from the last run stands unless it hides the main window's
// fields (a window once enlarged over them); then its size goes beside them.
void Window::placeBeside(const QRect &mainFrame, const QRect &keepVisible)
{
    if (m_placed && !geometry().marginsAdded(ui::kFrameAllowance).intersects(keepVisible))
        return;
    m_placed = true;
    const QScreen *screen = QGuiApplication::screenAt(mainFrame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(ui::placeBeside(screen->availableGeometry(), mainFrame, keepVisible, size(), kMinimumSize));
}

void Window::saveSettings()
{
    settings::ResponseSettings current;
    current.series = m_inputs.series->currentText();
    current.resistorTolerancePercent = m_typedResistorTolerance;
    current.capacitorTolerancePercent = m_inputs.capacitorTolerance->value();
    current.opamp = m_inputs.opamp->chosenName();
    current.gbwHz = m_inputs.gbw->value();
    current.openLoopGain = m_inputs.openLoopGain->value();
    current.voltageNoise = m_inputs.voltageNoise->value();
    current.currentNoise = m_inputs.currentNoise->value();
    current.fullScale = m_inputs.fullScale->value();
    current.geometry = geometry();
    current.screen = screen()->name();
    current.open = isVisible();
    current.compensate = m_inputs.compensate->isChecked();
    current.cascade = m_cascade->settings();  // Cascade hook
    current.plot = QLatin1String(kPlotKinds[std::size_t(std::max(m_plotKind->currentIndex(), 0))].key);
    current.sideTab = m_sideTabs->currentIndex();
    settings::saveResponseSettings(m_settingsPath, current);
}

void Window::saveSoon()
{
    m_saveTimer.start();
}

// A failure is told in the window at once, and the line goes with the next
// save that works; closing saves again and reports it as the main window does.
void Window::saveNow()
{
    errno = 0;
    try {
        saveSettings();
        m_saveProblem->hide();
    } catch (const settings::WriteError &) {
        const int error = errno;
        m_saveProblem->setText(tr("Nem sikerült menteni a beállításokat: %1\nOka: %2.")
                                   .arg(QDir::toNativeSeparators(QFileInfo(m_settingsPath).absoluteFilePath()),
                                        writeFailure(error, m_settingsPath)));
        m_saveProblem->show();
    }
}

Inputs Window::inputs() const
{
    Inputs inputs;
    inputs.series = circuit::kAllSeries[std::size_t(m_inputs.series->currentIndex())];
    inputs.tolerance = {m_inputs.resistorTolerance->value(), m_inputs.capacitorTolerance->value()};
    // A part's limits (slew, swing, supply) come with it; the figures are the fields'.
    if (const circuit::ListedOpAmp *part = m_inputs.opamp->chosen())
        inputs.opamp = circuit::opAmpOf(part->part).opamp;
    inputs.opamp.gbw = m_inputs.gbw->value();
    inputs.opamp.a0 = m_inputs.openLoopGain->value();
    inputs.compensate = m_inputs.compensate->isChecked();
    inputs.opamp.en = m_inputs.voltageNoise->value();
    inputs.opamp.in = m_inputs.currentNoise->value();
    inputs.noise.fullScale = m_inputs.fullScale->value();
    const std::string_view kind =
        m_plotKind ? kPlotKinds[std::size_t(std::max(m_plotKind->currentIndex(), 0))].key : std::string_view("gain");
    inputs.shown = {kind == "step", kind == "noise", m_sideTabs && m_sideTabs->currentIndex() == 1,
                    m_sideTabs && m_sideTabs->currentWidget() == m_fitTable};
    if (inputs.shown.fit)
        inputs.catalogue = m_inputs.opamp->parts();
    return inputs;
}

// Until the user types one, the command line's default for the same page: the
// series' usual tolerance for a design, 1 % for parts as built and measured.
void Window::showDefaultResistorTolerance()
{
    const QSignalBlocker noTyping(m_inputs.resistorTolerance);
    if (m_typedResistorTolerance) {
        m_inputs.resistorTolerance->setValue(*m_typedResistorTolerance);
        return;
    }
    const bool design = m_values.page == ui::PageValues::Page::Components;
    const circuit::Series series = circuit::kAllSeries[std::size_t(m_inputs.series->currentIndex())];
    m_inputs.resistorTolerance->setValue(design ? circuit::defaultResistorTolerancePercent(series)
                                                : circuit::kDefaultBuiltResistorTolerancePercent);
}

// The figures the part states into their fields, the others as they were;
// quietly: the caller recomputes once.
void Window::showPartFigures(const circuit::CatalogueModel &model)
{
    const std::pair<NumberBox *, double> figures[]{{m_inputs.gbw, model.opamp.gbw},
                                                   {m_inputs.openLoopGain, model.opamp.a0},
                                                   {m_inputs.voltageNoise, model.opamp.en},
                                                   {m_inputs.currentNoise, model.opamp.in}};
    constexpr std::string_view kKeys[]{"gbw", "a0", "en", "in"};
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        if (std::ranges::find(model.defaulted, kKeys[i]) != model.defaulted.end())
            continue;
        const QSignalBlocker quiet(figures[i].first);
        figures[i].first->setValue(figures[i].second);
    }
}

// A figure typed over the part's is no longer that part.
void Window::opAmpFigureEdited()
{
    m_inputs.opamp->showCustom();
}

void Window::selectSeries()
{
    showDefaultResistorTolerance();
    inputsChanged();
}

void Window::inputsChanged()
{
    saveSoon();
    refresh();
}

void Window::showPage(const ui::PageValues &values)
{
    m_values = values;
    // The series picks standard parts for a design; typed parts have none.
    m_inputs.series->setEnabled(values.page == ui::PageValues::Page::Components);
    showDefaultResistorTolerance();
    refresh();
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitSplit();
    if (m_stale)
        refresh();
    saveSoon();
}

// A zoom is for this look at the filter; closing saves the window's state.
void Window::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_plot->resetZoom();
    m_saveTimer.start(0);
}

void Window::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        saveSoon();
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitSplit();
    if (isVisible())
        saveSoon();
}

// The figures whole where the window allows, never more than half of it, or
// beside a cascade's stage rows never more than leaves their parts and errors
// in sight (the figures then go on in bands), and the tabs' captions whole: as
// they widen and as the window does, until the user moves the divider.
void Window::fitSplit()
{
    if (!isVisible())
        return;
    const int total = m_splitter->width() - m_splitter->handleWidth();
    // Figures just shown would reach the side's layout only later: asked afresh.
    for (QWidget *part : m_side->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        part->updateGeometry();
    const int frame = m_sideTabs->width() - m_side->width();
    const int wanted = m_side->widget()->sizeHint().width() + m_side->verticalScrollBar()->sizeHint().width() + frame;
    // Never so narrow that a figure ends in "…", where there is room, nor that
    // a tab's caption is shortened.
    const int tabs = m_sideTabs->tabBar()->sizeHint().width();
    const int figuresWhole = m_figures->narrowestWhole() + wanted - m_figures->sizeHint().width();
    const int least = std::max(std::min(figuresWhole, wanted), tabs);
    // A cascade's stage rows under the plot keep their parts and errors in sight.
    const int answer = placeStageRows(total - least);
    if (m_splitMoved)
        return;
    const int room = answer > 0 ? total - answer : total / 2;
    const int side = std::max(std::min(wanted, room), least);
    // A side narrower than its minimum is given that minimum: asked the same
    // again, the splitter would lay the window out again to the same sizes.
    const FittedSplit fitted{total, side, m_splitter->sizes().value(1)};
    if (side == fitted.given || fitted == m_fittedSplit)
        return;
    m_splitter->setSizes({total - side, side});
    m_fittedSplit = {total, side, m_splitter->sizes().value(1)};
}

// A cascade's stage rows under the plot while its column, beside a side
// `left` short of the window's width, shows each stage's parts and errors;
// otherwise across the window under the plot and the side, where they have
// the whole width (beside the main window at scale 2). The room they take
// beside the side, 0 when they are across or hidden.
int Window::placeStageRows(int left)
{
    QWidget *rows = m_cascade->stageRows();
    const int answer = m_cascade->answerWidth();
    QVBoxLayout *wanted = answer <= left ? m_underPlot : m_underBoth;
    if (wanted->indexOf(rows) < 0) {
        const bool shown = !rows->isHidden();
        wanted->addWidget(rows);
        rows->setVisible(shown);
    }
    return wanted == m_underPlot ? answer : 0;
}

// The figures' grid may scroll sideways; a sentence beside it wraps within
// sight instead of running past the visible edge, and the inputs stay in
// sight with their arrows.
void Window::fitSideTexts()
{
    const int visible = m_side->viewport()->width();
    const auto fit = [&](QWidget *widget, int least) {
        const int left = widget->mapTo(m_side->widget(), QPoint(0, 0)).x();
        widget->setMaximumWidth(std::max(visible - 2 * left, least));
    };
    for (QLabel *label : m_side->widget()->findChildren<QLabel *>()) {
        if (label->wordWrap())
            fit(label, 80);
    }
    for (QWidget *box : {m_inputs.series->parentWidget(), m_cascade->inputsBox()})
        fit(box, box->minimumSizeHint().width());
    // A side wider than its view is laid out for its own width, not the
    // view's: its wrapped sentences' height is asked for that width.
    QWidget *side = m_side->widget();
    side->setMinimumHeight(std::max(side->layout()->totalHeightForWidth(std::max(side->width(), visible)), 0));
}

// Esc reaches the window only when no open list, menu or field took it first.
void Window::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_side->viewport() && event->type() == QEvent::Resize)
        fitSideTexts();
    return QWidget::eventFilter(watched, event);
}

// Only a window on screen does the work; a hidden one catches up when shown.
void Window::refresh()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    Outcome outcome = analysePage();
    if (!outcome.analysis)
        return showProblem(outcome.problem);
    showAnalysis(std::move(*outcome.analysis));
}

// More than one stage on the Components page is the cascade's to design; its
// section completes the analysis later.
Outcome Window::analysePage()
{
    if (const CascadeSection::State cascade = m_cascade->showPage(m_values, inputs()); cascade.active)
        return cascade.problem.isEmpty() ? Outcome{m_cascade->analysis(), {}} : Outcome{std::nullopt, cascade.problem};
    if (m_values.cleared)
        return {std::nullopt, m_values.clearedBecause};
    return analyse(m_values, inputs());
}

void Window::showAnalysis(Analysis analysis)
{
    m_analysis = std::move(analysis);
    m_plot->showSource(plotSource(*m_analysis));
    m_targetNote->setText(m_analysis->targetNote);
    m_targetNote->setVisible(!m_analysis->targetNote.isEmpty());
    m_figures->showBlocks(figureBlocks(*m_analysis));
    showDetails();
    m_gbwNeeded->setText(opAmpNeededText(*m_analysis));
    showPartWarnings(m_analysis->figures);
    m_content->setCurrentIndex(0);
    showFigures(true);
    m_buttons.transfer->setEnabled(!transferTexts().isEmpty());
    m_buttons.save->setEnabled(true);
    fitSplit();
}

// A selected stage of a cascade, else the built filter.
QStringList Window::transferTexts() const
{
    const QStringList selected = m_cascade->selectedStageTexts();
    return !selected.isEmpty() ? selected : m_analysis ? m_analysis->transferTexts : QStringList();
}

// What the chosen parts show besides the figures: those no shop sells, the drawing
// and the catalogue's verdicts on them.
void Window::showPartWarnings(const circuit::Analysis &analysis)
{
    m_schematic->showStages(circuit::schematicStages(analysis.parts()));
    m_fitTable->showFits(analysis.fit, analysis.request.fit ? analysis.request.fit->snrDb : std::nullopt);
    m_partWarnings->setText(partWarningsText(analysis.warnings));
    m_partWarnings->setVisible(!m_partWarnings->text().isEmpty());
}

// What is shown now was not computed for the analysis shown: computed again.
void Window::refreshForShown()
{
    if (m_analysis && m_analysis->inputs.shown != inputs().shown)
        refresh();
}

// The second tab's figures, of the analysis shown.
void Window::showDetails()
{
    // A hundred labels laid out again cost a keystroke more than their numbers:
    // filled when their tab shows.
    if (m_sideTabs->currentIndex() != 1)
        return;
    if (!m_analysis)
        return;
    const circuit::Analysis *a = &m_analysis->figures;
    if (!a->noise || !a->time)
        return;
    m_noiseFigures->showBlocks({noiseBlock(*a->noise, a->stages.size())});
    m_timeFigures->showBlocks({timeBlock(*a->time)});
    const std::vector<circuit::Section> parts = a->parts();
    m_sensitivities->showBlocks({a->cascade ? sensitivityBlock(parts, a->bandSensitivity)
                                            : sensitivityBlock(parts.front().kind, a->stageSensitivity)});
}

void Window::showFigures(bool shown)
{
    for (QWidget *part :
         std::initializer_list<QWidget *>{m_figures, m_gbwNeeded, m_noiseFigures, m_timeFigures, m_sensitivities})
        part->setVisible(shown);
}

void Window::showProblem(const QString &problem)
{
    m_analysis.reset();
    m_problem->setText(problem);
    m_content->setCurrentWidget(m_problem);
    m_readout->clear();
    showFigures(false);
    m_partWarnings->setVisible(false);
    m_schematic->showStages({});
    m_fitTable->showFits({}, std::nullopt);
    m_buttons.transfer->setEnabled(false);
    m_buttons.save->setEnabled(false);
}

void Window::exportWithDialog(const ExportKind &kind)
{
    // The menu's "…" says a dialog follows; the dialog's own title needs none.
    const QString caption = tr(kind.caption).remove(u'&').remove(u'…').trimmed();
    QFileDialog dialog(this, caption, QString(), tr(kind.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QLatin1String(kind.extension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = withExtension(dialog.selectedFiles().front(), QLatin1String(kind.extension));
    const QString problem = (this->*kind.save)(path);
    if (!problem.isEmpty())
        QMessageBox::warning(
            this, windowTitle(),
            tr("Nem sikerült menteni: %1\nOka: %2. Ha volt már ilyen nevű fájl, az változatlan maradt.")
                .arg(QDir::toNativeSeparators(path), problem));
}

// What a save would write now, of the analysis shown: the built stages as
// zentavo-calc's response and netlist write them, or the plot shown.
QByteArray Window::exportBytes(ExportFormat format) const
{
    if (!m_analysis)
        return {};
    const circuit::Analysis *a = &m_analysis->figures;
    const std::vector<circuit::Section> parts = a->parts();
    const circuit::OpAmp &opamp = a->request.opamp;
    switch (format) {
    case ExportFormat::Png: return plotPicture(m_plotPanel, m_plot, m_legend, "png");
    case ExportFormat::Svg: return plotPicture(m_plotPanel, m_plot, m_legend, "svg");
    case ExportFormat::Csv:
        return bytesOf(circuit::responseCsv(circuit::sweep(parts, opamp, circuit::defaultSweep(parts))));
    case ExportFormat::Netlist: return bytesOf(circuit::netlist(parts, opamp, circuit::netlistSweep(parts, opamp)));
    }
    return {};
}

QString Window::save(const QString &path, ExportFormat format) const
{
    if (!m_analysis)
        return tr("nincs ábrázolható szűrő");
    const QByteArray bytes = exportBytes(format);
    return bytes.isEmpty() ? tr("a kép nem készült el") : writeFileAtomically(path, bytes);
}

QString Window::savePng(const QString &path) const
{
    return save(path, ExportFormat::Png);
}

QString Window::saveSvg(const QString &path) const
{
    return save(path, ExportFormat::Svg);
}

// The built filter's parts as the page read them, so that zentavo-calc given
// the same field texts writes the same bytes.
QString Window::saveCsv(const QString &path) const
{
    return save(path, ExportFormat::Csv);
}

QString Window::saveNetlist(const QString &path) const
{
    return save(path, ExportFormat::Netlist);
}

QString Window::saveSchematic(const QString &path, const QByteArray &bytes) const
{
    if (m_schematic->stages().empty())
        return tr("nincs ábrázolható szűrő");
    return bytes.isEmpty() ? tr("a kép nem készült el") : writeFileAtomically(path, bytes);
}

QString Window::saveSchematicSvg(const QString &path) const
{
    return saveSchematic(path, m_schematic->svg());
}

QString Window::saveSchematicPng(const QString &path) const
{
    return saveSchematic(path, m_schematic->png());
}

}  // namespace zentavo::response
