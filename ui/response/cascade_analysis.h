// The response window's cascade: the Components page's band, gain and C as n
// MFB stages of a shape; first with each stage's standard parts chosen on its
// own, then with the joint choice, its spread and GBW that a worker completes:
// the window's one analysis either way.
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
    // None: whichever form suits the band (designEitherForm).
    std::optional<circuit::Topology> topology;
    circuit::Series capacitors = circuit::Series::E6;  // an hp-lp design's chosen ones
};

circuit::Prototype prototypeOf(const CascadeInputs &inputs);

struct CompletionKey {
    circuit::Family family;
    int order;
    double rippleDb, fl, fh, gain, c;
    circuit::Topology topology;
    circuit::Series capacitors, series;
    double resistorPercent, capacitorPercent;
    bool compensate;
    double gbw, a0;  // only when compensating: the parts are designed for them

    bool operator==(const CompletionKey &) const = default;
};

// The key of the joint choice the worker makes for a cascade: a change of
// anything else keeps it.
CompletionKey keyOf(const circuit::CascadeRequest &request, const Inputs &inputs);
CompletionKey completionKey(const Analysis &analysis);

// A worker's joint choice and the key it was made for.
struct StoredJoint {
    CompletionKey key;
    circuit::JointChoice joint;
};

// The page's Q is not used: the shape sets each stage's. With `stored`
// whose key fits, the analysis is the joint choice's at once, else each
// stage's own best (and that too when the joint one cannot be drawn).
// Precondition: a Components page whose FL, FH, gain and C read, whether or
// not its Q did.
Outcome analyseCascade(const ui::PageValues &values, const Inputs &inputs, const CascadeInputs &cascade,
                       const StoredJoint *stored = nullptr);

// The worker's part: the joint choice for the design shown; nullopt when
// `cancel` turns true.
std::optional<circuit::JointChoice> completeCascade(const circuit::CascadeDesign &design,
                                                    const circuit::AnalysisRequest &request,
                                                    const std::atomic<bool> *cancel);

// The joint choice's parts with their figures and curves; false, leaving
// `analysis` as it was, when they cannot be drawn.
bool applyCompletion(Analysis &analysis, const circuit::JointChoice &joint);

}  // namespace zentavo::response
