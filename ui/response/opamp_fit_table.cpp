// The verdicts' words and figures: a mark, then what the part has; a check's
// need, the same for every part, heads its column.
#include "ui/response/opamp_fit_table.h"

#include "circuit/figure_table.h"
#include "ui/response/figures.h"

#include <QHeaderView>

namespace zentavo::response {

namespace {

using circuit::FitCheck;
using circuit::FitVerdict;

const QString kUnknown = QStringLiteral("—");

QString mark(const std::optional<bool> &ok)
{
    return !ok ? QStringLiteral("?") : *ok ? QStringLiteral("✓") : QStringLiteral("✗");
}

// A figure as its column writes it, the command line's text; the noise
// check's SNR is the whole's row.
QString figureText(FitCheck what, const std::optional<double> &value)
{
    if (!value)
        return kUnknown;
    const circuit::FitColumn &column = circuit::fitColumn(what);
    return rowText(column.row, *value / column.scale);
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
    return figureCaption(circuit::fitColumn(what).row.caption);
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
    QStringList header{figureCaption(circuit::kFitWords.name), figureCaption(circuit::kFitWords.fits)};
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
        setItem(row, 1, cell(figureCaption(fit.fits ? circuit::kFitWords.yes : circuit::kFitWords.no)));
        int column = 2;
        for (const FitVerdict &v : fit.checks)
            setItem(row, column++, cell(mark(v.ok) + u' ' + haveText(v)));
        if (snrShown)
            setItem(row, column, cell(figureText(FitCheck::Noise, fit.snrDb)));
    }
    resizeColumnsToContents();
}

}  // namespace zentavo::response
