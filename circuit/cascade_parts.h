// Standard resistors for a whole cascade, chosen together against the
// whole's response as built, and the Monte Carlo spread of a built cascade.
#pragma once

#include "circuit/cascade.h"
#include "circuit/series.h"
#include "circuit/standard_parts.h"
#include "circuit/tolerance.h"

#include <atomic>
#include <cmath>
#include <compare>
#include <optional>
#include <span>
#include <vector>

namespace zentavo::circuit {

// Relative errors of a built cascade against the ideal cascade of its design
// (each stage's f0, Q and gain with an ideal op-amp), every figure found on
// the built cascade's own response wherever it lies: the outermost -3 dB
// edges over the designed bandwidth FH - FL, the peak |H|, and |H| at the
// designed fm, FL and FH.
struct CascadeErrors {
    double fl3, fh3, g, centre, atFl, atFh;
};

// Ordered by the largest |error|, then the sum of squares; smaller is better.
struct CascadeScore {
    double worst, sumSquares;
    friend auto operator<=>(const CascadeScore &, const CascadeScore &) = default;
};

CascadeScore scoreOf(const CascadeErrors &errors);

// A choice's score and how many of its parts lie outside partWarnings' ranges.
struct RankedChoice {
    CascadeScore score{INFINITY, INFINITY};
    int unbuyable = 0;
};

// Whether `a` is the better choice: the smaller score, except that between
// scores whose largest errors lie within a millionth of each other the one
// with fewer parts one cannot buy wins.
bool preferable(const RankedChoice &a, const RankedChoice &b);

// The errors of any parts (one per stage, signal order) against a design
// that exists; built with design.opamp when the design is compensated.
CascadeErrors cascadeErrors(const CascadeDesign &design, std::span<const Section> parts);

struct CascadeChoice {
    // The joint choice: each stage's parts with its own f0, Q and G against
    // its target (errorPercent as in StandardChoice; with design.opamp when
    // the design is compensated).
    std::vector<StandardChoice> stages;
    CascadeFigures realised;
    CascadeErrors errors;
    CascadeScore score;
    // Each stage's best on its own, and what the whole does with those.
    std::vector<StandardChoice> stageByStage;
    CascadeFigures stageByStageRealised;
    CascadeErrors stageByStageErrors;
    CascadeScore stageByStageScore;
    bool exhaustive;      // every combination tried, else passes over the stages
    long long evaluated;  // cascades scored

    std::vector<Section> parts() const;
};

// Up to 64 combinations of the resistors' candidates per stage. Every choice
// of the whole when there are at most 65,536; otherwise from the stage-by-stage
// choice, passes over the stages (ascending f0), each trying every
// combination of one stage with the others fixed, until a pass changes
// nothing. Scores within a millionth of each other are alike, and then the
// choice with fewer parts outside partWarnings' ranges wins. Never worse than
// the stage-by-stage choice, which is one of the candidates. nullopt when the
// design does not exist or `cancel` turns true.
std::optional<CascadeChoice> chooseCascadeParts(Series series, const CascadeDesign &design,
                                                const std::atomic<bool> *cancel = nullptr);

// Percent of the built cascade's own figures.
struct CascadeDeviations {
    Range fl, fh, g;
};

// 0.5th and 99.5th percentiles over 10,000 samples, every part of every stage
// uniform within its tolerance, fixed seed; nullopt when `cancel` turns true.
std::optional<CascadeDeviations> cascadeSpread(std::span<const Section> stages, const Prototype &prototype,
                                               const Tolerance &tolerance, const std::atomic<bool> *cancel = nullptr);

}  // namespace zentavo::circuit
