// Everything the program shows about one filter, in one call: a design (the
// Components page's one stage, or a cascade of a shape) or parts as built,
// at a request's inputs. The command line and the window only format it.
#pragma once

#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/defaults.h"
#include "circuit/headroom.h"
#include "circuit/noise.h"
#include "circuit/opamp_catalogue.h"
#include "circuit/opamp_fit.h"
#include "circuit/part_limits.h"
#include "circuit/sensitivity.h"
#include "circuit/series.h"
#include "circuit/standard_parts.h"
#include "circuit/supply.h"
#include "circuit/time_response.h"
#include "circuit/tolerance.h"

#include <array>
#include <atomic>
#include <optional>
#include <span>
#include <vector>

namespace zentavo::circuit {

enum class StageOrdering {
    Ascending,  // in f0, the design's order
    Headroom,   // the chosen parts in the order whose inner nodes peak least
};

// Every part of a catalogue judged against the design (fitParts).
struct FitRequest {
    std::vector<ListedOpAmp> parts;
    std::optional<double> snrDb;  // the least SNR asked for; no noise check without
};

struct AnalysisRequest {
    Series series = kDefaultSeries;
    Tolerance tolerance{kDefaultBuiltResistorTolerancePercent, kDefaultCapacitorTolerancePercent};
    OpAmp opamp;
    bool compensate = false;  // a design's ideal parts designed for the op-amp
    StageOrdering ordering = StageOrdering::Ascending;
    NoiseInputs noise;              // fullScale also sets the node peaks and the supply's room
    std::optional<Supply> supply;   // the op-amps' rails: the output's room, the input and supply ranges
    std::optional<FitRequest> fit;  // the catalogue's verdicts, with the supply's checks when there is one
    // What costs more than a keystroke: computed only when asked.
    struct Costly {
        bool time = true;                       // the time figures
        bool timeCurves = false;                // the step and the burst over the default span
        bool details = true;                    // sensitivities
        bool noise = true;                      // noise figures
        std::optional<SweepRange> noiseCurves;  // noise densities over this sweep
        // A cascade's standard parts chosen together and its spread; else
        // each stage's own best, and no spread.
        bool jointChoice = true;
        bool stageGbw = true;  // a cascade's GBW needed by each stage alone
    } costly;
};

// What to build: a design whose stages ascend in f0. `stageTarget` makes it
// the Components page's one stage, whose targets (f0 = Q B) are its own.
struct DesignInput {
    CascadeDesign design;
    std::optional<Figures> stageTarget;
};

// The page's one stage for its Q; the design does not exist when idealDesign
// has none (InvalidInput).
DesignInput pageDesign(double fl, double fh, double gain, double c, double q);

// One stage of the built filter, in signal order.
struct StageResult {
    std::size_t index;                      // its place in the design's stages (ascending f0)
    std::optional<StandardChoice> choice;   // a design's: ideal (or compensated) and chosen parts, target, errors
    Section parts;                          // as built: chosen or typed
    Figures realised, withOpAmp;            // of this stage alone
    std::optional<double> gbwNeeded;        // this stage alone
    StageHeadroom headroom{};               // of its output, in this order; a cascade's, or any with a supply
    std::optional<double> swingHeadroomDb;  // with a supply: its output's room to clipping (swingHeadroomDb)
};

struct Analysis {
    AnalysisRequest request;
    bool cascade = false;                 // a design of a shape: the whole is reported as a cascade
    std::optional<CascadeDesign> design;  // the ideal op-amp's design; none for parts as built
    std::optional<CascadeDesign> built;   // the design the parts are chosen for: compensated when asked
    std::optional<Figures> stageTarget;   // the page's one stage
    std::vector<StageResult> stages;      // signal order
    std::vector<std::size_t> order;       // stages[i].index, for each position i
    // The joint choice: every combination tried, else passes over the stages.
    std::optional<bool> exhaustive;
    long long evaluated = 0;

    // The whole, whatever the order: the built design's ideal parts, the
    // parts as built, the same with the op-amp, and a compensated design's
    // ideal parts with it.
    CascadeFigures ideal{}, realised{}, withOpAmp{};
    std::optional<CascadeFigures> idealWithOpAmp;
    Deviations worstCase{}, spread{};                // one stage
    std::optional<CascadeDeviations> cascadeSpread;  // a cascade, with the joint choice
    std::optional<double> gbwNeeded;                 // the same GBW in every stage
    std::optional<double> a0Needed;                  // one stage, when no GBW is enough
    bool openLoopGainLimits = false;                 // no GBW is enough, and a larger a0 would make one so

    // In signal order.
    std::optional<TimeFigures> time;
    std::optional<TimeCurves> timeCurves;                                  // over defaultTimeSpan(*time)
    std::array<StageSensitivity, kPartCount> stageSensitivity{};           // one stage
    std::vector<std::array<BandSensitivity, kPartCount>> bandSensitivity;  // a cascade
    std::optional<NoiseFigures> noise;
    std::optional<NoiseCurves> noiseCurves;
    std::vector<PartWarning> warnings;
    std::optional<SupplyLimits> supply;  // with request.supply: what it leaves the op-amp
    std::vector<PartFit> fit;            // with request.fit: every part, the fitting ones first

    // A cascade's errors against the band asked for (errorPercent): of the
    // parts with the op-amp when they were designed for it, else with an
    // ideal one.
    CascadeFigures errors() const;

    std::vector<Section> parts() const;           // signal order
    std::vector<Section> ascendingParts() const;  // the design's order
    bool compensated() const { return built && built->opamp.has_value(); }
};

// Why a design has no analysis.
struct AnalysisProblem {
    enum class Kind {
        None,
        NoCompensation,   // `stage` (0-based) has no parts that reach its target with the op-amp
        NoStandardParts,  // the series has none for the design
        Cancelled,
    } kind = Kind::None;
    int stage = -1;
    std::optional<double> gbwNeeded;  // with NoCompensation: the GBW that would be enough
};

struct AnalysisOutcome {
    std::optional<Analysis> analysis;
    AnalysisProblem problem;
};

// What the joint choice of a cascade's parts brings, which takes a worker's
// while: the parts, the spread, and the GBW the parts need with `a0`. It
// depends only on the design, the series, the tolerance and (when
// compensating) the op-amp.
struct JointChoice {
    CascadeChoice choice;
    CascadeDeviations spread;
    double a0;
    std::optional<double> gbwNeeded;
    bool openLoopGainLimits;
};

// nullopt when `cancel` turns true, or the series has no parts (NoStandardParts).
std::optional<JointChoice> chooseJointly(const DesignInput &input, const AnalysisRequest &request,
                                         const std::atomic<bool> *cancel, AnalysisProblem &problem);

// `input.design` exists. With `joint` (from chooseJointly for the same
// design and inputs) the cascade's parts are that choice; otherwise, with
// request.costly.jointChoice, chosen here, watching `cancel`.
AnalysisOutcome analyseDesign(const DesignInput &input, const AnalysisRequest &request,
                              const std::atomic<bool> *cancel = nullptr, const JointChoice *joint = nullptr);

// Section as built, one stage per entry in signal order.
Analysis analyseBuilt(std::span<const Section> stages, const AnalysisRequest &request);

// The whole's errors against a design, in percent: FL and FH over the
// designed bandwidth FH - FL (a small share of FL is a large share of a
// narrow band), fm, B and G over their targets.
CascadeFigures errorPercent(const CascadeFigures &realised, const CascadeFigures &target);

// The band a design asks for: FL, FH, their geometric middle, B and |G|.
CascadeFigures targetBand(const CascadeRequest &request);

}  // namespace zentavo::circuit
