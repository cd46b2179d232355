// The response window's figures as texts: the parts, the realised figures and
// their errors, the tolerance ranges and what the filter needs of the op-amp;
// of one stage, or of a cascade's whole.
#pragma once

#include "circuit/figure_table.h"
#include "ui/response/analysis.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace zentavo::response {

struct FigureRow {
    QString key;  // names the row's cells: "f0" gives "f0/1", "f0/2", ...
    QString caption;
    QStringList cells;
};

struct FigureBlock {
    QStringList header;  // over the cells, caption column first
    std::vector<FigureRow> rows{};
    std::map<qsizetype, QString> headerTips{};  // a header cell's tooltip, by column
};

std::vector<FigureBlock> figureBlocks(const Analysis &analysis);

// A caption of the figures in the window's language.
QString figureCaption(const char *text);
// A value with its SI prefix and unit, or a dash where it has none.
QString siOrDash(double value, const char *unit);

// A figure as its row of the table of figures writes it, the command line's
// text: "1.000 kHz", "+0.125 %"; a dash where there is none.
QString rowText(const circuit::FigureRow &row, double value);
// A range's, its unit once so that two ranges side by side fit the
// window's side whole: "-6.568 … +7.523 %" (each end as the command line's).
QString rangeText(const circuit::FigureRow &row, const circuit::Range &range);

// A row of the table of figures shared with the command line: its key,
// caption and its value written as the row says, a dash where there is none.
FigureRow tableRow(const circuit::FigureRow &row, double value);

// The GBW the filter needs; or, when no GBW is enough, the open-loop gain that
// would be, or the sentence saying no op-amp is fast enough.
QString opAmpNeededText(const Analysis &analysis);

}  // namespace zentavo::response
