// The response window's op-amp tab: every catalogue part judged against the
// filter shown, a row each, as the command line's fit table writes them.
#pragma once

#include "circuit/opamp_fit.h"

#include <QTableWidget>
#include <optional>
#include <span>

namespace zentavo::response {

class OpAmpFitTable : public QTableWidget {
    Q_OBJECT
public:
    explicit OpAmpFitTable(QWidget *parent = nullptr);

    // The fitting parts first, as the engine orders them; no SNR asked for
    // shows each part's SNR in a column of its own. None leaves only the header.
    void showFits(std::span<const circuit::PartFit> fits, const std::optional<double> &snrDb);
};

}  // namespace zentavo::response
