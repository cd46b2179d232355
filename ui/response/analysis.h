// What the response window shows for a page: the circuit engine's answers for
// the filter the page describes, at the window's inputs, and its curves.
#pragma once

#include "circuit/report.h"
#include "circuit/response.h"
#include "ui/response_window_interface.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zentavo::response {

struct Inputs {
    circuit::Series series = circuit::Series::E24;
    circuit::Tolerance tolerance{5, 5};
    circuit::OpAmp opamp;
};

struct Curve {
    QString name;
    std::vector<circuit::ResponsePoint> points;  // ascending in frequency
};

struct Band {
    double low, high;  // Hz
};

struct Analysis {
    ui::PageValues::Page page;
    // The built filter: the parts as typed, or the standard parts picked.
    circuit::Report report;
    // The Components page's band edges FL..FH, ascending.
    std::optional<Band> targetBand;
    // The last one is the built filter with the op-amp model: what is marked
    // and read out.
    std::vector<Curve> curves;
    Band view;  // the frequencies plotted
    // The built filter as the Frequency page would hold it: R1, R2, R3 in kohm,
    // C in nF; the export writes what these texts read as.
    QStringList fieldTexts;
};

// Why a page with results still has no filter to show, or the analysis.
struct Outcome {
    std::optional<Analysis> analysis;
    QString problem;  // one line, when there is no analysis
};

// Precondition: the page has results.
Outcome analyse(const ui::PageValues &values, const Inputs &inputs);

// The parts that `fieldTexts` (R1, R2, R3 in kohm, C in nF) read as, the way
// the command line reads them; nullopt when a text is not a usable number.
std::optional<circuit::Parts> partsFromFieldTexts(const QStringList &fieldTexts);

// Where the curve crosses `level` dB on either side of its peak; nullopt when
// it does not within the curve.
std::optional<Band> crossings(const std::vector<circuit::ResponsePoint> &curve, double level);

// The curve's gain at `frequency`, interpolated on the log axis.
std::optional<double> gainAt(const std::vector<circuit::ResponsePoint> &curve, double frequency);

}  // namespace zentavo::response
