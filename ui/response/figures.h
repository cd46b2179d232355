// The response window's figures as texts: the parts, the realised figures and
// their errors, the tolerance ranges and what the filter needs of the op-amp.
#pragma once

#include "circuit/figure_table.h"
#include "ui/response/analysis.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zentavo::response {

struct FigureRow {
    QString key;  // names the row's cells: "f0" gives "f0/1", "f0/2", ...
    QString caption;
    QStringList cells;
};

struct FigureBlock {
    QStringList header;  // over the cells, caption column first
    std::vector<FigureRow> rows;
};

std::vector<FigureBlock> figureBlocks(const Analysis &analysis);

// A caption of the figures in the window's language.
QString figureCaption(const char *text);
// A value with its SI prefix and unit, or a dash where it has none.
QString siOrDash(double value, const char *unit);

// A row of the table of figures shared with the command line: its key,
// caption and its value written as the row says, a dash where there is none.
FigureRow tableRow(const circuit::FigureRow &row, double value);

// The GBW the filter needs; or, when no GBW is enough, the open-loop gain that
// would be, or the sentence saying no op-amp is fast enough.
QString opAmpNeededText(const circuit::Analysis &report);

}  // namespace zentavo::response
