// The cascade's inputs, stage rows and worker. The ideal design and each
// stage's own parts are shown at once; the joint choice, spread and GBW follow from a
// single worker thread, and every new page cancels the answer under way.
#include "ui/response/cascade_section.h"

#include "circuit/figure_table.h"
#include "circuit/response.h"
#include "circuit/section_kind.h"
#include "circuit/units.h"
#include "ui/response/figures.h"
#include "ui/response/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <cmath>

namespace zentavo::response {

namespace {

using circuit::Family;

// The caption is translated for display, while the key is what the settings store, so a key has to
// stay the same in every language.
struct ShapeName {
    Family family;
    const char *caption, *key;
};

// The position here is also the index in the shape box. The first entry is the fallback for a
// stored key that matches none.
const std::array<ShapeName, 3> kShapes{{
    {Family::Butterworth, "Butterworth", "butterworth"},
    {Family::Bessel, "Bessel", "bessel"},
    {Family::Chebyshev, QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Csebisev"), "chebyshev"},
}};

// The forms the cascade offers; "auto" lets the band choose (designEitherForm).
struct FormName {
    std::optional<circuit::Topology> topology;
    const char *caption, *key;
};

const std::array<FormName, 3> kForms{{
    {std::nullopt, QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "automatikus"), "auto"},
    {circuit::Topology::Staggered, QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "elhangolt sáváteresztők"),
     "staggered"},
    {circuit::Topology::HighPassLowPass,
     QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "felül- + aluláteresztő"), "hp-lp"},
}};

// The series an hp-lp design's capacitors come from: the coarse ones shops stock.
constexpr std::array<circuit::Series, 3> kCapacitorSeries{circuit::Series::E6, circuit::Series::E12,
                                                          circuit::Series::E24};

// By SectionKind, as the stage rows name a section.
const std::array<const char *, circuit::kSectionKinds.size()> kKindCaptions{
    QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "MFB sáváteresztő"),
    QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "MFB aluláteresztő"),
    QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "MFB felüláteresztő"),
    QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "elsőrendű aluláteresztő"),
    QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "elsőrendű felüláteresztő"),
};

QString si(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

// The Components page's FL, FH, gain and C.
constexpr std::size_t kCascadeFields = 4;

// Stage rows: the design's f0, Q and gain, the standard parts and how far
// they land from the stage's own target (what the user came for, first in
// sight), the ideal parts.
enum Column {
    F0,
    Q,
    Gain,
    R1,
    R2,
    R3,
    ErrorF0,
    ErrorQ,
    ErrorGain,
    IdealR1,
    IdealR2,
    IdealR3,
    NodePeak,
    Headroom,
    ColumnCount
};

// Sections of other kinds than the band-pass: each row's kind, its figures
// (f0 a corner) and its parts by the kind's names, standard and ideal.
enum SectionColumn {
    SectionKindColumn,
    SectionF0,
    SectionQ,
    SectionGain,
    Parts,
    IdealParts,
    SectionNodePeak,
    SectionHeadroom,
    SectionColumnCount
};

// "R1 10 kΩ · C1 4.7 nF": each part of the section's kind, in its order.
QString partsText(const circuit::Section &section)
{
    QStringList parts;
    const circuit::SectionModel &model = circuit::modelOf(section);
    for (std::size_t i = 0; i < section.size(); ++i) {
        const circuit::PartInfo &part = model.parts[i];
        parts << QString::fromLatin1(part.name.data(), qsizetype(part.name.size())) + u' '
                     + si(section.values[i], part.type == circuit::PartType::Resistor ? "ohm" : "F");
    }
    return parts.join(QStringLiteral(" · "));
}

bool allBandPass(const circuit::Analysis &figures)
{
    return std::ranges::all_of(figures.stages, [](const circuit::StageResult &s) {
        return s.parts.kind == circuit::SectionKind::MfbBandPass;
    });
}

// After a headroom of a node that clips before the output does.
constexpr char16_t kClipsFirstMark[] = u" ▲";

// The gain from the input to the stage's output at its peak, and where.
QString nodePeakText(const circuit::NodePeak &peak)
{
    return rowText(circuit::kNodePeak.row, circuit::kNodePeak.value(peak)) + QStringLiteral(" (")
           + si(peak.frequency, "Hz") + u')';
}

bool clipsFirst(const circuit::NodePeak &peak)
{
    // Below what the cell shows as zero.
    return peak.headroomDb < -0.5 * std::pow(10.0, -circuit::kNodeHeadroom.row.precision);
}

QString headroomText(const circuit::NodePeak &peak)
{
    return rowText(circuit::kNodeHeadroom.row, circuit::kNodeHeadroom.value(peak))
           + (clipsFirst(peak) ? QString::fromUtf16(kClipsFirstMark) : QString());
}

// The stage's target figures, frequency, Q and gain, as the command line writes them.
std::array<QString, 3> targetTexts(const circuit::StageResult &result)
{
    const std::vector<circuit::FigureOf<circuit::Figures>> figures = circuit::stageFigures(result.parts.kind);
    std::array<QString, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = rowText(figures[i].row, figures[i].value(result.choice->target));
    return texts;
}

QString errorText(double percent)
{
    return rowText(circuit::kErrorPercent, percent);
}

}  // namespace

CascadeSection::CascadeSection(QObject *parent)
    : QObject(parent)
{
    // With one thread a new calculation waits until the cancelled one has returned, so two never
    // compete for the processor.
    m_pool.setMaxThreadCount(1);
    createInputs();
    createContent();
    createDetails();
    // Runs last, because it sets the state of widgets that createInputs has to make first.
    updateInputs();
}

CascadeSection::~CascadeSection()
{
    // Cancelling first keeps the wait short. Without it, closing the window would sit through the
    // whole search.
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
    m_inputs.topology = new QComboBox;
    m_inputs.topology->setObjectName(QStringLiteral("Form"));
    // Its longest caption does not widen the side: the list shows it whole.
    m_inputs.topology->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_inputs.topology->setMinimumContentsLength(12);
    for (const FormName &form : kForms)
        m_inputs.topology->addItem(tr(form.caption));
    m_inputs.topology->setToolTip(
        tr("Automatikus: egy oktávnál szélesebb sáv (FH > 2·FL) felül- és aluláteresztővel, "
           "keskenyebb elhangolt sáváteresztőkkel; ha az egyik forma nem tervezhető, a másik."));
    m_inputs.capacitors = new QComboBox;
    m_inputs.capacitors->setObjectName(QStringLiteral("Capacitors"));
    for (const circuit::Series series : kCapacitorSeries)
        m_inputs.capacitors->addItem(QStringLiteral("C: ") + QString::fromLatin1(circuit::seriesName(series)));
    m_inputs.capacitors->setToolTip(tr("A felül- + aluláteresztő forma választott kondenzátorai ebből a sorból; "
                                       "a C mező értéke marad."));
    // One row for both: the side has room for no more rows at its default size.
    m_inputs.formRow = new QWidget;
    auto *row = new QHBoxLayout(m_inputs.formRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_inputs.topology, 1);
    row->addWidget(m_inputs.capacitors);
    m_inputs.form->addRow(tr("Felé&pítés:"), m_inputs.formRow);
    qobject_cast<QLabel *>(m_inputs.form->labelForField(m_inputs.formRow))->setBuddy(m_inputs.topology);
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
    connect(m_inputs.topology, &QComboBox::currentIndexChanged, this, [this] {
        updateInputs();
        emit inputsChanged();
    });
    connect(m_inputs.capacitors, &QComboBox::currentIndexChanged, this, &CascadeSection::inputsChanged);
    connect(m_inputs.ripple, &QDoubleSpinBox::valueChanged, this, &CascadeSection::inputsChanged);
    connect(m_inputs.headroomOrder, &QCheckBox::toggled, this, &CascadeSection::inputsChanged);
}

void CascadeSection::createContent()
{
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
    m_table->setVisible(false);
}

void CascadeSection::createDetails()
{
    m_details = new QWidget;
    m_details->setObjectName(QStringLiteral("CascadeDetails"));
    auto *layout = new QVBoxLayout(m_details);
    layout->setContentsMargins(0, 0, 0, 0);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("CascadeStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_details->setVisible(false);
}

QWidget *CascadeSection::inputsBox() const
{
    return m_inputs.box;
}

QWidget *CascadeSection::stageRows() const
{
    return m_table;
}

QWidget *CascadeSection::details() const
{
    return m_details;
}

int CascadeSection::answerWidth() const
{
    if (m_table->isHidden())
        return 0;
    int width = m_table->verticalHeader()->sizeHint().width() + 2 * m_table->frameWidth();
    for (int column = 0; column <= ErrorGain; ++column)
        width += m_table->horizontalHeader()->sectionSize(column);
    return width;
}

QWidgetList CascadeSection::contentFocusOrder() const
{
    return {m_table};
}

QWidgetList CascadeSection::inputsFocusOrder() const
{
    return {m_inputs.stages,        m_inputs.shape,    m_inputs.ripple,
            m_inputs.headroomOrder, m_inputs.topology, m_inputs.capacitors};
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
    m_inputs.topology->setEnabled(cascade);
    m_inputs.capacitors->setEnabled(
        cascade && kForms[std::size_t(m_inputs.topology->currentIndex())].topology != circuit::Topology::Staggered);
    m_inputs.note->setVisible(cascade);
    // One stage is the page's own band-pass: no form to choose.
    m_inputs.form->setRowVisible(m_inputs.formRow, cascade);
}

void CascadeSection::applySettings(const settings::CascadeSettings &stored)
{
    const QSignalBlocker a(m_inputs.stages), b(m_inputs.shape), c(m_inputs.ripple), d(m_inputs.headroomOrder),
        e(m_inputs.topology), f(m_inputs.capacitors);
    m_inputs.stages->setValue(stored.stages);
    m_inputs.headroomOrder->setChecked(stored.headroomOrder);
    const auto shape =
        std::ranges::find_if(kShapes, [&](const ShapeName &s) { return stored.shape == QLatin1String(s.key); });
    m_inputs.shape->setCurrentIndex(shape == kShapes.end() ? 0 : int(shape - kShapes.begin()));
    m_inputs.ripple->setValue(stored.rippleDb);
    const auto form =
        std::ranges::find_if(kForms, [&](const FormName &f) { return stored.form == QLatin1String(f.key); });
    m_inputs.topology->setCurrentIndex(form == kForms.end() ? 0 : int(form - kForms.begin()));
    const auto capacitors = std::ranges::find_if(kCapacitorSeries, [&](circuit::Series series) {
        return stored.capacitors == QString::fromLatin1(circuit::seriesName(series));
    });
    m_inputs.capacitors->setCurrentIndex(
        capacitors == kCapacitorSeries.end() ? 0 : int(capacitors - kCapacitorSeries.begin()));
    updateInputs();
}

settings::CascadeSettings CascadeSection::settings() const
{
    return {
        m_inputs.stages->value(),
        QLatin1String(kShapes[std::size_t(m_inputs.shape->currentIndex())].key),
        m_inputs.ripple->value(),
        m_inputs.headroomOrder->isChecked(),
        QLatin1String(kForms[std::size_t(m_inputs.topology->currentIndex())].key),
        QString::fromLatin1(circuit::seriesName(kCapacitorSeries[std::size_t(m_inputs.capacitors->currentIndex())]))};
}

CascadeInputs CascadeSection::cascadeInputs() const
{
    return {m_inputs.stages->value(),
            kShapes[std::size_t(m_inputs.shape->currentIndex())].family,
            m_inputs.ripple->value(),
            m_inputs.headroomOrder->isChecked(),
            kForms[std::size_t(m_inputs.topology->currentIndex())].topology,
            kCapacitorSeries[std::size_t(m_inputs.capacitors->currentIndex())]};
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
        m_table->setVisible(false);
        return {false, {}};
    }
    Outcome outcome = analyseCascade(values, inputs, cascadeInputs(), m_cached ? &*m_cached : nullptr);
    if (!outcome.analysis) {
        m_details->setVisible(false);
        m_table->setVisible(false);
        return {true, outcome.problem};
    }
    m_analysis = std::move(outcome.analysis);
    m_capacitanceNf = values.fields[3];
    // A fitting answer that could not be drawn is of no more use.
    if (m_cached && !m_analysis->joint && m_cached->key == completionKey(*m_analysis))
        m_cached.reset();
    if (!m_analysis->joint)
        startWork();
    showAnalysis();
    m_details->setVisible(true);
    m_table->setVisible(true);
    return {true, {}};
}

void CascadeSection::startWork()
{
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    const quint64 generation = m_generation;
    const CompletionKey key = completionKey(*m_analysis);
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
    // Only raises the flag and does not wait. The worker may already have its result, which then
    // still reaches finishWork with an old generation.
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
}

void CascadeSection::finishWork(quint64 generation, const CompletionKey &key,
                                const std::optional<circuit::JointChoice> &result)
{
    WorkEnd end = WorkEnd::Cancelled;
    if (result) {
        m_cached = StoredJoint{key, *result};
        end = generation == m_generation && m_analysis && applyCompletion(*m_analysis, *result) ? WorkEnd::Shown
                                                                                                : WorkEnd::Stale;
    }
    if (end == WorkEnd::Shown)
        showAnalysis();
    emit workFinished(end);
}

void CascadeSection::showAnalysis()
{
    const Analysis &a = *m_analysis;
    const QString series = QString::fromLatin1(circuit::seriesName(a.inputs.series));
    const bool bandPass = allBandPass(a.figures);
    // Another form's cells are laid out otherwise: none is kept.
    const int columns = bandPass ? int(ColumnCount) : int(SectionColumnCount);
    if (m_table->columnCount() != columns)
        m_table->clearContents();
    m_table->setColumnCount(columns);
    if (bandPass) {
        m_table->setHorizontalHeaderLabels(
            {QStringLiteral("f0"), QStringLiteral("Q"), figureCaption(circuit::kFilterFigures[2].row.caption),
             QStringLiteral("R1 (%1)").arg(series), QStringLiteral("R2 (%1)").arg(series),
             QStringLiteral("R3 (%1)").arg(series), tr("f0 eltérése"), tr("Q eltérése"), tr("Erősítés eltérése"),
             tr("R1 ideális"), tr("R2 ideális"), tr("R3 ideális"), tr("Kimenetének csúcsa"), tr("Tartalék")});
    } else {
        const QString capacitors = QString::fromLatin1(circuit::seriesName(a.design().request.capacitors));
        m_table->setHorizontalHeaderLabels({tr("Fajta"), QStringLiteral("f0"), QStringLiteral("Q"),
                                            figureCaption(circuit::kFilterFigures[2].row.caption),
                                            tr("Alkatrészek (R: %1, C: %2)").arg(series, capacitors),
                                            tr("Ideális alkatrészek"), tr("Kimenetének csúcsa"), tr("Tartalék")});
    }
    // The headers are short for the table's width; their tips are the figures' captions.
    const auto tip = [&](int column, const circuit::FigureRow &row) {
        m_table->horizontalHeaderItem(column)->setToolTip(figureCaption(row.caption));
    };
    tip(bandPass ? int(F0) : int(SectionF0), circuit::kFilterFigures[0].row);
    tip(bandPass ? int(Q) : int(SectionQ), circuit::kFilterFigures[3].row);
    tip(bandPass ? int(Gain) : int(SectionGain), circuit::kFilterFigures[2].row);
    tip(bandPass ? int(NodePeak) : int(SectionNodePeak), circuit::kNodePeak.row);
    tip(bandPass ? int(Headroom) : int(SectionHeadroom), circuit::kNodeHeadroom.row);
    const int rows = int(a.figures.stages.size());
    // Another number of stages makes every row another stage: nothing stays selected.
    if (rows != m_table->rowCount()) {
        m_table->selectionModel()->clear();
        m_table->setRowCount(rows);
    }
    for (int row = 0; row < rows; ++row) {
        if (bandPass)
            showStaggeredRow(row);
        else
            showSectionRow(row);
        const circuit::NodePeak &peak = a.figures.stages[std::size_t(row)].headroom.peak;
        QTableWidgetItem *headroom = m_table->item(row, bandPass ? int(Headroom) : int(SectionHeadroom));
        headroom->setForeground(clipsFirst(peak) ? QBrush(Qt::red) : QBrush());
        headroom->setToolTip(clipsFirst(peak) ? tr("Ez a fokozat a kimenet előtt vág: kimenete a kimenetnél "
                                                   "magasabban csúcsosodik.")
                                              : QString());
    }
    fitTable();
    showStatus();
}

void CascadeSection::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = m_table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, column, item);
    }
    item->setText(text);
}

void CascadeSection::showStaggeredRow(int row)
{
    const Analysis &a = *m_analysis;
    const circuit::StageResult &result = a.figures.stages[std::size_t(row)];
    // The ideal parts the standard ones were chosen for: designed for the op-amp when compensating.
    const circuit::Section &ideal = result.choice->ideal, &standard = result.parts;
    const circuit::NodePeak &peak = result.headroom.peak;
    const std::array<QString, 3> target = targetTexts(result);
    const QString texts[ColumnCount]{target[0],
                                     target[1],
                                     target[2],
                                     si(standard["R1"], "ohm"),
                                     si(standard["R2"], "ohm"),
                                     si(standard["R3"], "ohm"),
                                     errorText(result.choice->errorPercent.f0),
                                     errorText(result.choice->errorPercent.q),
                                     errorText(result.choice->errorPercent.g),
                                     si(ideal["R1"], "ohm"),
                                     si(ideal["R2"], "ohm"),
                                     si(ideal["R3"], "ohm"),
                                     nodePeakText(peak),
                                     headroomText(peak)};
    for (int column = 0; column < ColumnCount; ++column)
        setCell(row, column, texts[column]);
}

void CascadeSection::showSectionRow(int row)
{
    const Analysis &a = *m_analysis;
    const circuit::StageResult &result = a.figures.stages[std::size_t(row)];
    const circuit::NodePeak &peak = result.headroom.peak;
    const std::array<QString, 3> target = targetTexts(result);
    const QString texts[SectionColumnCount]{tr(kKindCaptions[std::size_t(result.parts.kind)]),
                                            target[0],
                                            target[1],
                                            target[2],
                                            partsText(result.parts),
                                            partsText(result.choice->ideal),
                                            nodePeakText(peak),
                                            headroomText(peak)};
    for (int column = 0; column < SectionColumnCount; ++column)
        setCell(row, column, texts[column]);
    m_table->item(row, SectionKindColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->item(row, Parts)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->item(row, IdealParts)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Every row and column in sight: the table is as large as its cells, and the
// window's content scrolls when it is larger than the room.
void CascadeSection::fitTable()
{
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    const int frame = 2 * m_table->frameWidth();
    // Header, frame and rows add up to the height at which no row is hidden.
    int height = m_table->horizontalHeader()->sizeHint().height() + frame;
    for (int row = 0; row < m_table->rowCount(); ++row)
        height += m_table->verticalHeader()->sectionSize(row);
    // The same sum sideways: a 20 pixel row header, a frame of 2 and eleven columns of 80 make
    // 902, so a table 800 pixels wide gets the horizontal bar.
    int width = m_table->verticalHeader()->sizeHint().width() + frame;
    for (int column = 0; column < m_table->columnCount(); ++column)
        width += m_table->horizontalHeader()->sectionSize(column);
    // Narrower than its columns, it scrolls sideways: the bar's height is added.
    m_table->setHorizontalScrollBarPolicy(width > m_table->width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Without the added height the bar would cover the last row.
    if (width > m_table->width())
        height += m_table->horizontalScrollBar()->sizeHint().height();
    m_table->setFixedHeight(height);
    // Remembered for eventFilter, which compares it with each new width.
    m_tableWidth = width;
}

bool CascadeSection::eventFilter(QObject *watched, QEvent *event)
{
    // Refits only when the need for the bar and its present state disagree. Fitting sets the
    // height, which is itself a resize, so reacting to each one would repeat the work without end
    // in sight. The event still goes on to the table.
    if (watched == m_table && event->type() == QEvent::Resize
        && (m_tableWidth > m_table->width()) != (m_table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn))
        fitTable();
    return QObject::eventFilter(watched, event);
}

void CascadeSection::showStatus()
{
    const Analysis &a = *m_analysis;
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
    return !selectedStageTexts().isEmpty();
}

QStringList CascadeSection::selectedStageTexts() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (!m_analysis || rows.isEmpty() || rows.front().row() >= int(m_analysis->figures.stages.size()))
        return {};
    const circuit::Section &p = m_analysis->figures.stages[std::size_t(rows.front().row())].parts;
    // The Frequency page is a band-pass's.
    if (p.kind != circuit::SectionKind::MfbBandPass)
        return {};
    // Standard values in kohm without the division's rounding noise; C as the page read it.
    const auto kohm = [](double ohm) { return QString::number(ohm / 1e3, 'g', 12); };
    return {kohm(p["R1"]), kohm(p["R2"]), kohm(p["R3"]),
            QString::number(m_capacitanceNf, 'g', QLocale::FloatingPointShortest)};
}

}  // namespace zentavo::response
