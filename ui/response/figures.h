// The response window's figures as texts: the parts, the realised figures and
// their errors, the tolerance ranges and the GBW the filter needs.
#pragma once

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

// The GBW the filter needs, or the sentence saying no op-amp is fast enough.
QString gbwNeededText(const std::optional<double> &gbwNeeded);

}  // namespace zentavo::response
