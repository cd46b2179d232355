// The response window's cascade: the Components page's band, gain and C as n
// MFB stages of a shape; first with each stage's standard parts chosen on its
// own, then with the joint choice, its spread and GBW that a worker completes:
// the engine's one analysis either way.
#pragma once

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

struct CompletionKey {
    circuit::Family family;
    int order;
    double rippleDb, fl, fh, gain, c;
    circuit::Series series;
    double resistorPercent, capacitorPercent;
    bool compensate;
    double gbw, a0;  // only when compensating: the parts are designed for them

    bool operator==(const CompletionKey &) const = default;
};

struct CascadeAnalysis {
    // Every figure of the standard parts shown: each stage's own best until
    // the worker's joint choice arrives in `joint`. The design ascends in f0;
    // figures.order is the signal order.
    circuit::Analysis figures;
    std::optional<circuit::JointChoice> joint;
    Inputs inputs;
    Band target, view;
    // Ideal design, standard parts, standard parts with the op-amp: the last
    // is the one read out.
    std::vector<Curve> curves;
    std::vector<Curve> stageCurves;  // each stage's standard parts with the op-amp, signal order
    circuit::NoiseCurves noiseCurves;

    const circuit::CascadeDesign &design() const { return *figures.design; }
    std::vector<circuit::Section> standard() const { return figures.parts(); }
    bool headroomOrder() const { return figures.request.ordering == circuit::StageOrdering::Headroom; }
    CompletionKey key() const;
};

struct CascadeOutcome {
    std::optional<CascadeAnalysis> analysis;
    QString problem;  // one line, when there is no analysis
};

// The page's Q is not used: the shape sets each stage's. Precondition: a
// Components page whose FL, FH, gain and C read, whether or not its Q did.
CascadeOutcome analyseCascade(const ui::PageValues &values, const Inputs &inputs, const CascadeInputs &cascade);

// The worker's part: the joint choice for the design shown; nullopt when
// `cancel` turns true.
std::optional<circuit::JointChoice> completeCascade(const circuit::CascadeDesign &design,
                                                    const circuit::AnalysisRequest &request,
                                                    const std::atomic<bool> *cancel);

// The joint choice's parts with their figures and curves; false, leaving
// `analysis` as it was, when they cannot be drawn.
bool applyCompletion(CascadeAnalysis &analysis, const circuit::JointChoice &joint);

}  // namespace zentavo::response
