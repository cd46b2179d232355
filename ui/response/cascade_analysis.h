// The response window's cascade: the Components page's band, gain and C as n
// MFB stages of a shape; first with each stage's standard parts chosen on its
// own, then with the joint choice, its spread and GBW that a worker completes.
#pragma once

#include "circuit/cascade_parts.h"
#include "circuit/headroom.h"
#include "ui/response/analysis.h"

#include <atomic>
#include <optional>
#include <vector>

namespace zentavo::response {

struct CascadeInputs {
    int stages = 1;
    circuit::Family family = circuit::Family::Butterworth;
    double rippleDb = 1;
    // The stages in the order whose inner nodes peak least over the output;
    // otherwise ascending in f0.
    bool headroomOrder = false;
};

circuit::Prototype prototypeOf(const CascadeInputs &inputs);

// The GBW the parts need with open-loop gain `a0`; none when no GBW is
// enough, and then whether a larger a0 would make one so.
struct OpAmpNeed {
    double a0;
    std::optional<double> gbw;
    bool openLoopGainLimits = false;
};

// What the worker adds. It depends only on what `CompletionKey` holds, so a
// change of GBW alone keeps it; `need` is for the a0 it was computed with.
struct CascadeCompletion {
    std::vector<circuit::Section> parts;  // the joint choice, signal order
    bool exhaustive;
    long long evaluated;
    circuit::CascadeDeviations spread;
    OpAmpNeed need;
};

struct CompletionKey {
    circuit::Family family;
    int order;
    double rippleDb, fl, fh, gain, c;
    circuit::Series series;
    double resistorPercent, capacitorPercent;
    bool compensate;
    double gbw, a0;  // only when compensating: the parts are designed for them
    bool headroomOrder;

    bool operator==(const CompletionKey &) const = default;
};

struct CascadeAnalysis {
    circuit::CascadeDesign design;  // exists; its stages in signal order
    bool headroomOrder = false;     // that order is the one best for headroom
    Inputs inputs;
    // The standard parts shown: each stage's own best until the joint choice
    // arrives in `completion`.
    std::vector<circuit::Section> standard;
    std::optional<CascadeCompletion> completion;
    circuit::CascadeFigures ideal, realised, withOpAmp;  // ideal design; standard parts, then with the op-amp
    // What the joint choice needs of the op-amp: its searches take milliseconds,
    // so it comes with the completion.
    std::optional<OpAmpNeed> need;
    Band target, view;
    // Ideal design, standard parts, standard parts with the op-amp: the last
    // is the one read out.
    std::vector<Curve> curves;
    std::vector<Curve> stageCurves;  // each stage's standard parts with the op-amp
    // The standard parts in time (curves with the op-amp, figures without)
    // and which part of which stage moves the edges and the gain.
    circuit::TimeResponse time;
    std::vector<std::array<circuit::BandSensitivity, circuit::kPartCount>> sensitivity;
    // What the standard parts add, and where each stage's output peaks.
    circuit::NoiseFigures noise{};
    circuit::NoiseCurves noiseCurves;
    std::vector<circuit::StageHeadroom> headroom;

    CompletionKey key() const;
};

struct CascadeOutcome {
    std::optional<CascadeAnalysis> analysis;
    QString problem;  // one line, when there is no analysis
};

// The page's Q is not used: the shape sets each stage's. Precondition: a
// Components page whose FL, FH, gain and C read, whether or not its Q did.
CascadeOutcome analyseCascade(const ui::PageValues &values, const Inputs &inputs, const CascadeInputs &cascade);

// The worker's part; nullopt when `cancel` turns true.
std::optional<CascadeCompletion> completeCascade(const circuit::CascadeDesign &design, const Inputs &inputs,
                                                 const std::atomic<bool> *cancel);

// The joint choice's parts with their figures and curves; false, leaving
// `analysis` as it was, when they cannot be drawn.
bool applyCompletion(CascadeAnalysis &analysis, const CascadeCompletion &completion);

}  // namespace zentavo::response
