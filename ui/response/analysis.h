// What the response window shows for a page: the circuit engine's answers for
// the filter the page describes, at the window's inputs, and its curves.
#pragma once

#include "circuit/analysis.h"
#include "circuit/curve.h"
#include "circuit/noise.h"
#include "circuit/plot_scale.h"
#include "circuit/response.h"
#include "ui/response_window_interface.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zentavo::response {

using circuit::Band;

struct Inputs {
    circuit::Series series = circuit::kDefaultSeries;
    circuit::Tolerance tolerance{circuit::kDefaultBuiltResistorTolerancePercent,
                                 circuit::kDefaultCapacitorTolerancePercent};
    circuit::OpAmp opamp;
    bool compensate = false;     // a design's ideal parts designed for the op-amp
    circuit::NoiseInputs noise;  // the full scale; the band is the filter's, en and in the op-amp's
    // What the window shows beyond gain and phase: each costs a keystroke
    // milliseconds, so what is hidden is not computed.
    struct Shown {
        bool time = true, noiseCurves = true, details = true;  // details: the side's second tab
        bool fit = false;                                      // the op-amps' tab
        bool operator==(const Shown &) const = default;
    } shown;
    std::vector<circuit::ListedOpAmp> catalogue;  // with shown.fit: the parts judged against the filter
};

// The engine's request for these inputs: what is hidden is not computed.
circuit::AnalysisRequest requestOf(const Inputs &inputs);

// A drawn curve and what it takes to draw it again over another band.
struct Curve {
    QString name;
    std::vector<circuit::Section> stages;        // signal order
    std::optional<circuit::OpAmp> opamp;         // none: an ideal op-amp, else each stage's
    circuit::Figures figures;                    // its own peak and -3 dB band
    std::vector<circuit::ResponsePoint> points;  // ascending in frequency
};

// One analysis whichever page and however many stages: a single stage is
// a cascade of one, reported as a stage.
struct Analysis {
    ui::PageValues::Page page;
    // The built filter (the parts as typed, or the standard parts picked)
    // and every figure of it; a cascade's design ascends in f0 and
    // figures.order is the signal order.
    circuit::Analysis figures;
    // The band the Components page's design aims at: centre f0 = Q B, width B.
    std::optional<Band> targetBand{};
    // One line when FL ... FH is not that band; empty otherwise.
    QString targetNote{};
    // The last one is the built filter with the op-amp model: what is marked
    // and read out.
    std::vector<Curve> curves{};
    Band view{};  // the frequencies plotted
    // The standard parts as the Frequency page's fields (R1, R2, R3 in kohm,
    // C in nF); empty on the Frequency page itself.
    QStringList transferTexts{};
    circuit::NoiseCurves noiseCurves{};  // densities over the view
    Inputs inputs{};                     // what it was computed for; inputs.shown says what of the above was
    // A cascade's: each stage's standard parts with the op-amp (signal order),
    // and the joint choice once the worker has it.
    std::vector<Curve> stageCurves{};
    std::optional<circuit::JointChoice> joint{};

    const circuit::StageResult &stage() const { return figures.stages.front(); }
    const circuit::CascadeDesign &design() const { return *figures.design; }
    std::vector<circuit::Section> standard() const { return figures.parts(); }
    bool headroomOrder() const { return figures.request.ordering == circuit::StageOrdering::Headroom; }
};

// Why a page with results still has no filter to show, or the analysis.
struct Outcome {
    std::optional<Analysis> analysis;
    QString problem;  // one line, when there is no analysis
};

// Precondition: the page has results.
Outcome analyse(const ui::PageValues &values, const Inputs &inputs);

// Where the noise densities are drawn.
circuit::SweepRange noiseSweep(const Band &view);

// The curve's points over `view`: evenly on the log axis, densely across its band.
std::vector<circuit::ResponsePoint> sampleCurve(const Curve &curve, const Band &view);

}  // namespace zentavo::response
