// The verdicts' words and figures: a mark, then what the part has; a check's
// need, the same for every part, heads its column.
#include "ui/response/opamp_fit_table.h"

#include "circuit/figure_table.h"
#include "circuit/units.h"
#include "ui/response/figures.h"

#include <QHeaderView>

namespace zentavo::response {

namespace {

using circuit::FitCheck;
using circuit::FitVerdict;

const QString kUnknown = QStringLiteral("—");

// The noise check's SNR is the whole's, captioned and rounded as its row.
const circuit::FigureRow &snrRow()
{
    return circuit::kNoiseFigures[2].row;
}

QString mark(const std::optional<bool> &ok)
{
    return !ok ? QStringLiteral("?") : *ok ? QStringLiteral("✓") : QStringLiteral("✗");
}

// A figure in the check's unit.
QString figureText(FitCheck what, const std::optional<double> &value)
{
    if (!value)
        return kUnknown;
    switch (what) {
    case FitCheck::Gbw: return siOrDash(*value, "Hz");
    case FitCheck::Slew: return QString::fromStdString(circuit::numberText(*value / 1e6)) + QStringLiteral(" V/µs");
    case FitCheck::Swing:
    case FitCheck::InputRange:
    case FitCheck::Supply: return siOrDash(*value, "V");
    case FitCheck::Noise: return tableRow(snrRow(), *value).cells.front();
    case FitCheck::A0: break;
    }
    return QString::fromStdString(circuit::numberText(*value));
}

bool isRange(FitCheck what)
{
    return what == FitCheck::InputRange || what == FitCheck::Supply;
}

QString spanText(const circuit::VoltageSpan &span)
{
    if (!span.low && !span.high)
        return kUnknown;
    const auto end = [](const std::optional<double> &v) { return v ? siOrDash(*v, "V") : kUnknown; };
    return end(span.low) + QStringLiteral(" … ") + end(span.high);
}

QString needText(const FitVerdict &v)
{
    const QString figure = figureText(v.what, v.need);
    return isRange(v.what) ? figure : QStringLiteral("≥ ") + figure;
}

// The GBW needed depends on the part's own A0: beside what it has.
QString haveText(const FitVerdict &v)
{
    if (isRange(v.what))
        return spanText(v.haveRange);
    if (v.what == FitCheck::Gbw)
        return figureText(v.what, v.have) + QStringLiteral(" / ") + figureText(v.what, v.need);
    return figureText(v.what, v.have);
}

QString checkCaption(FitCheck what)
{
    switch (what) {
    case FitCheck::Gbw: return OpAmpFitTable::tr("GBW / szükséges");
    case FitCheck::A0: return QStringLiteral("A0");
    case FitCheck::Slew: return QStringLiteral("SR");
    case FitCheck::Swing: return OpAmpFitTable::tr("Kimenet Vref körül");
    case FitCheck::InputRange: return OpAmpFitTable::tr("Bemenet");
    case FitCheck::Supply: return OpAmpFitTable::tr("Táp");
    case FitCheck::Noise: return figureCaption(snrRow().caption);
    }
    return {};
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

OpAmpFitTable::OpAmpFitTable(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("OpAmpFit"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->hide();
    setToolTip(tr("✓ megfelel, ✗ nem felel meg, ? a katalógus nem adja meg. A GBW-igény az alkatrész saját "
                  "A0-jával; * a katalógus nem adja meg minden adatát: a hiányzók alapértéken."));
    showFits({}, std::nullopt);
}

void OpAmpFitTable::showFits(std::span<const circuit::PartFit> fits, const std::optional<double> &snrDb)
{
    QStringList header{tr("Név"), tr("Megfelel")};
    if (!fits.empty())
        for (const FitVerdict &v : fits.front().checks)
            header << (v.what == FitCheck::Gbw ? checkCaption(v.what) : checkCaption(v.what) + u'\n' + needText(v));
    // Without a requirement the SNR is shown, not judged.
    const bool snrShown = !fits.empty() && !snrDb;
    if (snrShown)
        header << checkCaption(FitCheck::Noise);
    clearContents();
    setRowCount(int(fits.size()));
    setColumnCount(int(header.size()));
    setHorizontalHeaderLabels(header);
    for (int row = 0; row < int(fits.size()); ++row) {
        const circuit::PartFit &fit = fits[std::size_t(row)];
        const QString name = QString::fromStdString(fit.name);
        setItem(row, 0, cell(fit.defaulted.empty() ? name : name + QStringLiteral(" *")));
        setItem(row, 1, cell(fit.fits ? tr("igen") : tr("nem")));
        int column = 2;
        for (const FitVerdict &v : fit.checks)
            setItem(row, column++, cell(mark(v.ok) + u' ' + haveText(v)));
        if (snrShown)
            setItem(row, column, cell(figureText(FitCheck::Noise, fit.snrDb)));
    }
    resizeColumnsToContents();
}

}  // namespace zentavo::response
