// The cascade's widgets and its worker. The ideal design and each stage's own
// parts are shown at once; the joint choice, spread and GBW follow from a
// single worker thread, and every new page cancels the answer under way.
#include "ui/response/cascade_section.h"

#include "calc/numtext.h"

#include "circuit/netlist.h"
#include "circuit/response.h"
#include "circuit/units.h"
#include "translations/captions.h"
#include "ui/response/figure_label.h"
#include "ui/response/number_box.h"
#include "ui/response/plot.h"
#include "ui/response/plot_common.h"
#include "ui/response/plot_source.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

namespace zentavo::response {

namespace {

using circuit::Family;

struct ShapeName {
    Family family;
    const char *caption, *key;
};

const std::array<ShapeName, 3> kShapes{{
    {Family::Butterworth, "Butterworth", "butterworth"},
    {Family::Bessel, "Bessel", "bessel"},
    {Family::Chebyshev, QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Csebisev"), "chebyshev"},
}};

QString si(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

QString number(double value)
{
    return QString::fromStdString(circuit::numberText(value));
}

QString percent(double value)
{
    return QString::fromStdString(formatFigure(value, 2, true)) + QStringLiteral(" %");
}

QString decibels(double value)
{
    return QString::asprintf("%.3f dB", value);
}

QString range(const circuit::Range &r)
{
    return QString::fromStdString(formatFigure(r.low, 2, true) + " … " + formatFigure(r.high, 2, true) + " %");
}

const QString kPending = QStringLiteral("…");

// The whole's figures: target, standard parts, error against the target, with the op-amp.
// A caption is the section's own text unless it names one of the figures,
// whose captions have one home.
constexpr const char *kSectionContext = "zentavo::response::CascadeSection";

struct WholeFigure {
    const char *key, *caption;
    double (*of)(const circuit::CascadeFigures &);
    double (*target)(const CascadeAnalysis &);
    const char *context = kSectionContext;  // of `caption` in the translation
};

const std::array<WholeFigure, 5> kWholeFigures{{
    {"fl", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Alsó határ (FL):"),
     [](const circuit::CascadeFigures &f) { return f.fl; }, [](const CascadeAnalysis &a) { return a.target.low; }},
    {"fh", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Felső határ (FH):"),
     [](const circuit::CascadeFigures &f) { return f.fh; }, [](const CascadeAnalysis &a) { return a.target.high; }},
    {"b", translations::kBandwidthCaption, [](const circuit::CascadeFigures &f) { return f.b; },
     [](const CascadeAnalysis &a) { return a.target.high - a.target.low; }, translations::kCaptionContext},
    {"g", translations::kGainCaption, [](const circuit::CascadeFigures &f) { return f.g; },
     [](const CascadeAnalysis &a) { return std::abs(a.design().request.gain); }, translations::kCaptionContext},
    {"ripple", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Hullámosság:"),
     [](const circuit::CascadeFigures &f) { return f.rippleDb; },
     [](const CascadeAnalysis &a) {
         const circuit::Prototype &p = a.design().request.prototype;
         return p.family == Family::Chebyshev ? p.rippleDb : 0.0;
     }},
}};

QString figureText(const WholeFigure &figure, double value)
{
    const QLatin1String key(figure.key);
    if (key == QLatin1String("g"))
        return number(value);
    if (key == QLatin1String("ripple"))
        return decibels(value);
    return si(value, "Hz");
}

// The engine's errors, the command line's: an edge's over the designed
// bandwidth, of the figures with the op-amp when the parts are designed for it.
QString errorText(const WholeFigure &figure, const CascadeAnalysis &analysis, double value, double target)
{
    const QLatin1String key(figure.key);
    if (key == QLatin1String("ripple"))
        return QString::fromStdString(formatFigure(value - target, 3, true)) + QStringLiteral(" dB");
    const QString error = percent(figure.of(analysis.figures.errors()));
    if (key == QLatin1String("fl") || key == QLatin1String("fh"))
        return QCoreApplication::translate("zentavo::response::CascadeSection", "a B %1-a").arg(error);
    return error;
}

struct SpreadFigure {
    const char *key, *caption;
    circuit::Range circuit::CascadeDeviations::*member;
    const char *context = kSectionContext;
};

const std::array<SpreadFigure, 3> kSpreadFigures{{
    {"spread.fl", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Alsó határ (FL):"),
     &circuit::CascadeDeviations::fl},
    {"spread.fh", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Felső határ (FH):"),
     &circuit::CascadeDeviations::fh},
    {"spread.g", translations::kGainCaption, &circuit::CascadeDeviations::g, translations::kCaptionContext},
}};

// The Components page's FL, FH, gain and C.
constexpr std::size_t kCascadeFields = 4;

// Stage rows: the design's f0, Q and gain, the standard parts (what the user
// came for, first in sight), the ideal parts.
enum Column { F0, Q, Gain, R1, R2, R3, IdealR1, IdealR2, IdealR3, NodePeak, Headroom, ColumnCount };

// After a headroom of a node that clips before the output does.
constexpr char16_t kClipsFirstMark[] = u" ▲";

// The gain from the input to the stage's output at its peak, and where.
QString nodePeakText(const circuit::NodePeak &peak)
{
    return QString::fromStdString(circuit::numberText(peak.gain)) + QStringLiteral(" @ ")
           + QString::fromStdString(circuit::siText(peak.frequency, "Hz"));
}

bool clipsFirst(const circuit::NodePeak &peak)
{
    return peak.headroomDb < -0.05;  // below what the cell shows as 0.0
}

QString headroomText(const circuit::NodePeak &peak)
{
    return QString::asprintf("%+.1f dB", peak.headroomDb).replace(u'-', u'−')
           + (clipsFirst(peak) ? QString::fromUtf16(kClipsFirstMark) : QString());
}

QLabel *gridLabel(QGridLayout *grid, const QString &name, int row, int column, bool bold = false, int columns = 1)
{
    auto *label = new FigureLabel;
    label->setObjectName(name);
    label->setAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    grid->addWidget(label, row, column, 1, columns);
    return label;
}

}  // namespace

CascadeSection::CascadeSection(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    createInputs();
    createContent();
    createDetails();
    updateInputs();
}

CascadeSection::~CascadeSection()
{
    cancelWork();
    m_pool.waitForDone();
}

void CascadeSection::createInputs()
{
    m_inputs.box = new QGroupBox(tr("Kaszkád"));
    m_inputs.box->setObjectName(QStringLiteral("Cascade"));
    m_inputs.form = new QFormLayout(m_inputs.box);
    m_inputs.stages = new CountBox("Stages", circuit::kMinOrder, circuit::kMaxOrder);
    m_inputs.shape = new QComboBox;
    m_inputs.shape->setObjectName(QStringLiteral("Shape"));
    for (const ShapeName &shape : kShapes)
        m_inputs.shape->addItem(tr(shape.caption));
    m_inputs.ripple =
        new NumberBox("Ripple", "dB", NumberDisplay::Fixed, circuit::kMinRippleDb, circuit::kMaxRippleDb, 2);
    m_inputs.ripple->setSingleStep(0.1);
    m_inputs.note = new QLabel(
        tr("A lap Q mezője csak egy fokozatnál számít; több fokozatnál a jelleg adja a fokozatok jósági tényezőjét."));
    m_inputs.note->setObjectName(QStringLiteral("CascadeNote"));
    m_inputs.note->setWordWrap(true);
    m_inputs.form->addRow(tr("F&okozatok:"), m_inputs.stages);
    m_inputs.form->addRow(tr("&Jelleg:"), m_inputs.shape);
    m_inputs.form->addRow(tr("&Hullámosság:"), m_inputs.ripple);
    m_inputs.headroomOrder = new QCheckBox(tr("Sorrend a ta&rtalékért"));
    m_inputs.headroomOrder->setObjectName(QStringLiteral("HeadroomOrder"));
    m_inputs.headroomOrder->setToolTip(tr("A fokozatok abban a sorrendben, amelyben a belső csomópontok a legkevésbé "
                                          "csúcsosodnak a kimenet fölé; különben f0 szerint növekvőben."));
    m_inputs.form->addRow(m_inputs.headroomOrder);
    m_inputs.form->addRow(m_inputs.note);
    m_inputs.box->setVisible(false);

    connect(m_inputs.stages, &QSpinBox::valueChanged, this, [this] {
        updateInputs();
        emit inputsChanged();
    });
    connect(m_inputs.shape, &QComboBox::currentIndexChanged, this, [this] {
        updateInputs();
        emit inputsChanged();
    });
    connect(m_inputs.ripple, &QDoubleSpinBox::valueChanged, this, &CascadeSection::inputsChanged);
    connect(m_inputs.headroomOrder, &QCheckBox::toggled, this, &CascadeSection::inputsChanged);
}

void CascadeSection::createContent()
{
    m_plot = new ResponsePlot(QStringLiteral("CascadePlot"));
    m_table = new QTableWidget(0, ColumnCount);
    m_table->setObjectName(QStringLiteral("CascadeStages"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // One Tab stop: the arrows move within it.
    m_table->setTabKeyNavigation(false);
    // Columns as wide as their texts, which never wrap: the window scrolls
    // instead. fitTable() sizes them once a fill; ResizeToContents would
    // measure every cell again on each cell's change.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideNone);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->installEventFilter(this);
    m_table->setToolTip(tr("Egy fokozat kijelölve az „Átvisz” a Frekvencia lapra viszi."));
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        if (isActive())
            emit transferAllowed(hasSelection());
    });
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("CascadeContent"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    // The plot and its legend: what the pictures show.
    m_plotPanel = new QWidget;
    m_plotPanel->setObjectName(QStringLiteral("CascadePlotPanel"));
    auto *plotLayout = new QVBoxLayout(m_plotPanel);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->addWidget(m_plot, 1);
    m_legend = new WrappingLabel;
    m_legend->setObjectName(QStringLiteral("CascadeLegend"));
    m_legend->setTextFormat(Qt::RichText);
    plotLayout->addWidget(m_legend);
    connect(m_plot, &ResponsePlot::legendChanged, m_legend, &QLabel::setText);
    contentLayout->addWidget(m_plotPanel, 1);
    contentLayout->addWidget(m_table);
}

void CascadeSection::createDetails()
{
    m_details = new QWidget;
    m_details->setObjectName(QStringLiteral("CascadeDetails"));
    auto *layout = new QVBoxLayout(m_details);
    layout->setContentsMargins(0, 0, 0, 0);
    m_figures = new QGridLayout;
    m_figures->setHorizontalSpacing(12);
    m_figures->setVerticalSpacing(3);
    const QStringList header{tr("Az egész"), tr("Cél"), QString(), tr("Eltérés"), QString()};
    for (int c = 0; c < header.size(); ++c) {
        QLabel *label = gridLabel(m_figures, QStringLiteral("cascade.header/%1").arg(c), 0, c, true);
        label->setText(header[c]);
        if (c == 3)
            label->setToolTip(tr("FL és FH eltérése a tervezett sávszélesség százalékában."));
    }
    int row = 1;
    for (const WholeFigure &figure : kWholeFigures) {
        gridLabel(m_figures, QStringLiteral("cascade.%1/0").arg(QLatin1String(figure.key)), row, 0)
            ->setText(QCoreApplication::translate(figure.context, figure.caption));
        for (int c = 1; c < header.size(); ++c)
            gridLabel(m_figures, QStringLiteral("cascade.%1/%2").arg(QLatin1String(figure.key)).arg(c), row, c);
        ++row;
    }
    m_figures->setRowMinimumHeight(row++, 8);
    gridLabel(m_figures, QStringLiteral("cascade.spreadheader/0"), row, 0, true)->setText(tr("Tűrés hatása"));
    gridLabel(m_figures, QStringLiteral("cascade.spreadheader/1"), row, 1, true)->setText(tr("Szórás (99 %)"));
    ++row;
    for (const SpreadFigure &figure : kSpreadFigures) {
        gridLabel(m_figures, QStringLiteral("cascade.%1/0").arg(QLatin1String(figure.key)), row, 0)
            ->setText(QCoreApplication::translate(figure.context, figure.caption));
        gridLabel(m_figures, QStringLiteral("cascade.%1/1").arg(QLatin1String(figure.key)), row, 1, false, 2);
        ++row;
    }
    layout->addLayout(m_figures);
    m_gbwNeeded = new QLabel;
    m_gbwNeeded->setObjectName(QStringLiteral("CascadeGbwNeeded"));
    m_gbwNeeded->setWordWrap(true);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("CascadeStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_gbwNeeded);
    layout->addWidget(m_status);
    m_details->setVisible(false);
}

QWidget *CascadeSection::inputsBox() const
{
    return m_inputs.box;
}

QWidget *CascadeSection::content() const
{
    return m_content;
}

QWidget *CascadeSection::details() const
{
    return m_details;
}

QWidgetList CascadeSection::contentFocusOrder() const
{
    return {m_plot, m_table};
}

QWidgetList CascadeSection::inputsFocusOrder() const
{
    return {m_inputs.stages, m_inputs.shape, m_inputs.ripple, m_inputs.headroomOrder};
}

// One stage is today's design with the page's Q: the shape means nothing then.
void CascadeSection::updateInputs()
{
    const bool cascade = m_inputs.stages->value() > 1;
    m_inputs.shape->setEnabled(cascade);
    m_inputs.form->setRowVisible(m_inputs.ripple,
                                 kShapes[std::size_t(m_inputs.shape->currentIndex())].family == Family::Chebyshev);
    m_inputs.ripple->setEnabled(cascade);
    m_inputs.headroomOrder->setEnabled(cascade);
    m_inputs.note->setVisible(cascade);
}

void CascadeSection::applySettings(const settings::CascadeSettings &stored)
{
    const QSignalBlocker a(m_inputs.stages), b(m_inputs.shape), c(m_inputs.ripple), d(m_inputs.headroomOrder);
    m_inputs.stages->setValue(stored.stages);
    m_inputs.headroomOrder->setChecked(stored.headroomOrder);
    const auto shape =
        std::ranges::find_if(kShapes, [&](const ShapeName &s) { return stored.shape == QLatin1String(s.key); });
    m_inputs.shape->setCurrentIndex(shape == kShapes.end() ? 0 : int(shape - kShapes.begin()));
    m_inputs.ripple->setValue(stored.rippleDb);
    updateInputs();
}

settings::CascadeSettings CascadeSection::settings() const
{
    return {m_inputs.stages->value(), QLatin1String(kShapes[std::size_t(m_inputs.shape->currentIndex())].key),
            m_inputs.ripple->value(), m_inputs.headroomOrder->isChecked()};
}

CascadeInputs CascadeSection::cascadeInputs() const
{
    return {m_inputs.stages->value(), kShapes[std::size_t(m_inputs.shape->currentIndex())].family,
            m_inputs.ripple->value(), m_inputs.headroomOrder->isChecked()};
}

CascadeSection::State CascadeSection::showPage(const ui::PageValues &values, const Inputs &inputs)
{
    ++m_generation;
    cancelWork();
    const bool components = values.page == ui::PageValues::Page::Components;
    m_inputs.box->setVisible(components);
    // FL, FH, gain and C are all it needs: a Q the page refuses does not matter.
    m_active = components && values.fieldsRead >= kCascadeFields && m_inputs.stages->value() > 1;
    m_analysis.reset();
    if (!m_active) {
        m_details->setVisible(false);
        return {false, {}};
    }
    CascadeOutcome outcome = analyseCascade(values, inputs, cascadeInputs());
    if (!outcome.analysis) {
        m_details->setVisible(false);
        return {true, outcome.problem};
    }
    m_analysis = std::move(outcome.analysis);
    m_capacitanceNf = values.fields[3];
    if (m_cached && m_cached->key == m_analysis->key() && !applyCompletion(*m_analysis, m_cached->joint))
        m_cached.reset();
    if (!m_analysis->joint)
        startWork();
    showAnalysis();
    m_details->setVisible(true);
    return {true, {}};
}

void CascadeSection::startWork()
{
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    const quint64 generation = m_generation;
    const CompletionKey key = m_analysis->key();
    using Result = std::optional<circuit::JointChoice>;
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, generation, key] {
        watcher->deleteLater();
        finishWork(generation, key, watcher->result());
    });
    // Copies only: the worker never touches the window.
    m_work = QtConcurrent::run(&m_pool, [design = m_analysis->design(), request = m_analysis->figures.request, cancel] {
        return cancel->load() ? Result() : completeCascade(design, request, cancel.get());
    });
    watcher->setFuture(m_work);
}

void CascadeSection::cancelWork()
{
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
}

void CascadeSection::finishWork(quint64 generation, const CompletionKey &key,
                                const std::optional<circuit::JointChoice> &result)
{
    WorkEnd end = WorkEnd::Cancelled;
    if (result) {
        m_cached = Cached{key, *result};
        end = generation == m_generation && m_analysis && applyCompletion(*m_analysis, *result) ? WorkEnd::Shown
                                                                                                : WorkEnd::Stale;
    }
    if (end == WorkEnd::Shown)
        showAnalysis();
    emit workFinished(end);
}

void CascadeSection::showAnalysis()
{
    const CascadeAnalysis &a = *m_analysis;
    m_plot->showSource(plotSource(a));
    const QString series = QString::fromLatin1(circuit::seriesName(a.inputs.series));
    m_table->setHorizontalHeaderLabels({QStringLiteral("f0"), QStringLiteral("Q"), tr("Erősítés"),
                                        QStringLiteral("R1 (%1)").arg(series), QStringLiteral("R2 (%1)").arg(series),
                                        QStringLiteral("R3 (%1)").arg(series), tr("R1 ideális"), tr("R2 ideális"),
                                        tr("R3 ideális"), tr("Kimenetének csúcsa"), tr("Tartalék")});
    const int rows = int(a.figures.stages.size());
    // Another number of stages makes every row another stage: nothing stays selected.
    if (rows != m_table->rowCount()) {
        m_table->selectionModel()->clear();
        m_table->setRowCount(rows);
    }
    for (int row = 0; row < rows; ++row) {
        const circuit::StageResult &result = a.figures.stages[std::size_t(row)];
        const circuit::Stage &s = a.design().stages[result.index];
        // The ideal parts the standard ones were chosen for: designed for the op-amp when compensating.
        const circuit::Section &ideal = result.choice->ideal, &standard = result.parts;
        const circuit::NodePeak &peak = result.headroom.peak;
        const QString texts[ColumnCount]{si(s.f0, "Hz"),
                                         number(s.q),
                                         number(s.gain),
                                         si(standard["R1"], "ohm"),
                                         si(standard["R2"], "ohm"),
                                         si(standard["R3"], "ohm"),
                                         si(ideal["R1"], "ohm"),
                                         si(ideal["R2"], "ohm"),
                                         si(ideal["R3"], "ohm"),
                                         nodePeakText(peak),
                                         headroomText(peak)};
        for (int column = 0; column < ColumnCount; ++column) {
            QTableWidgetItem *item = m_table->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_table->setItem(row, column, item);
            }
            item->setText(texts[column]);
        }
        m_table->item(row, Headroom)->setForeground(clipsFirst(peak) ? QBrush(Qt::red) : QBrush());
        m_table->item(row, Headroom)
            ->setToolTip(clipsFirst(peak) ? tr("Ez a fokozat a kimenet előtt vág: kimenete a kimenetnél magasabban "
                                               "csúcsosodik.")
                                          : QString());
    }
    fitTable();
    showFigures();
}

// Every row and column in sight: the table is as large as its cells, and the
// window's content scrolls when it is larger than the room.
void CascadeSection::fitTable()
{
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    const int frame = 2 * m_table->frameWidth();
    int height = m_table->horizontalHeader()->sizeHint().height() + frame;
    for (int row = 0; row < m_table->rowCount(); ++row)
        height += m_table->verticalHeader()->sectionSize(row);
    int width = m_table->verticalHeader()->sizeHint().width() + frame;
    for (int column = 0; column < m_table->columnCount(); ++column)
        width += m_table->horizontalHeader()->sectionSize(column);
    // Narrower than its columns, it scrolls sideways: the bar's height is added.
    m_table->setHorizontalScrollBarPolicy(width > m_table->width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (width > m_table->width())
        height += m_table->horizontalScrollBar()->sizeHint().height();
    m_table->setFixedHeight(height);
    m_tableWidth = width;
}

bool CascadeSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::Resize
        && (m_tableWidth > m_table->width()) != (m_table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn))
        fitTable();
    return QObject::eventFilter(watched, event);
}

void CascadeSection::showFigures()
{
    const CascadeAnalysis &a = *m_analysis;
    const auto cell = [this](const QString &name) { return m_details->findChild<QLabel *>(name); };
    cell(QStringLiteral("cascade.header/2"))->setText(QString::fromLatin1(circuit::seriesName(a.inputs.series)));
    cell(QStringLiteral("cascade.header/4"))->setText(QStringLiteral("GBW = ") + si(a.inputs.opamp.gbw, "Hz"));
    for (const WholeFigure &figure : kWholeFigures) {
        const QString key = QStringLiteral("cascade.") + QLatin1String(figure.key) + u'/';
        const double target = figure.target(a), value = figure.of(a.figures.realised);
        cell(key + u'1')->setText(figureText(figure, target));
        cell(key + u'2')->setText(figureText(figure, value));
        cell(key + u'3')->setText(errorText(figure, a, value, target));
        cell(key + u'4')->setText(figureText(figure, figure.of(a.figures.withOpAmp)));
    }
    for (const SpreadFigure &figure : kSpreadFigures)
        cell(QStringLiteral("cascade.%1/1").arg(QLatin1String(figure.key)))
            ->setText(a.figures.cascadeSpread ? range((*a.figures.cascadeSpread).*figure.member) : kPending);
    m_gbwNeeded->setText(!a.joint              ? tr("Szükséges GBW: %1").arg(kPending)
                         : a.figures.gbwNeeded ? tr("Szükséges GBW: %1").arg(si(*a.figures.gbwNeeded, "Hz"))
                         : a.figures.openLoopGainLimits
                             ? tr("A nyílthurkú erősítés korlátoz, nem a GBW: nagyobb A0 kell.")
                             : tr("Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt."));
    if (!a.joint) {
        m_status->setText(tr("Fokozatonként választott alkatrészek; a közös választás és a szórás "
                             "számítása folyik…"));
        return;
    }
    const circuit::CascadeChoice &c = a.joint->choice;
    m_status->setText(c.exhaustive ? tr("Együtt választott alkatrészek, mind a %1 változat közül.").arg(c.evaluated)
                                   : tr("Együtt választott alkatrészek, %1 változat vizsgálatával.").arg(c.evaluated));
}

bool CascadeSection::hasSelection() const
{
    return !m_table->selectionModel()->selectedRows().isEmpty();
}

QStringList CascadeSection::selectedStageTexts() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (!m_analysis || rows.isEmpty() || rows.front().row() >= int(m_analysis->figures.stages.size()))
        return {};
    const circuit::Section &p = m_analysis->figures.stages[std::size_t(rows.front().row())].parts;
    // Standard values in kohm without the division's rounding noise; C as the page read it.
    const auto kohm = [](double ohm) { return QString::number(ohm / 1e3, 'g', 12); };
    return {kohm(p["R1"]), kohm(p["R2"]), kohm(p["R3"]),
            QString::number(m_capacitanceNf, 'g', QLocale::FloatingPointShortest)};
}

}  // namespace zentavo::response
