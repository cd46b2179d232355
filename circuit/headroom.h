// Where a cascade clips first: each stage output's peak gain from the input
// against the output's, the slew rate each op-amp needs, and the order of
// the stages that keeps the inner nodes lowest.
#pragma once

#include "circuit/filter.h"
#include "circuit/noise.h"
#include "circuit/opamp.h"

#include <span>
#include <vector>

namespace zentavo::circuit {

struct NodePeak {
    double gain;        // the largest |H| from the input to this stage's output
    double frequency;   // Hz, where it lies
    double headroomDb;  // 20 log10(output's peak / this one): negative when this node clips first
};

struct StageHeadroom {
    NodePeak peak;
    // V/s at this stage's output, the most any sine in the whole's -3 dB band asks
    // when it puts the output at full scale (rms)
    double slewNeeded;
    double peakVoltage;  // V, the largest amplitude at this stage's output then
};

// Stages in signal order, each with its own op-amp of this kind; the last
// entry is the output, at 0 dB.
std::vector<StageHeadroom> stageHeadroom(std::span<const Section> stages, const OpAmp &opamp, double fullScale);

// Reordering changes no product of stage transfers, so the whole's response
// stays; the inner nodes and the output noise change. The orders searched are
// at most as many as every order of eight stages (a 5 + 5 hp-lp has 72), and
// a node's peak is kept for each set of stages.
inline constexpr std::size_t kMaxOrders = 40320;
inline constexpr std::size_t kMaxScoredStages = 16;  // the given order's inner peak beyond: 0
inline constexpr double kOrderTieDb = 0.1;

struct StageOrder {
    std::vector<std::size_t> order;  // indices into the stages given, in signal order
    double innerPeakDb;              // the largest inner node's peak over the output's; -inf for one stage
    double bandNoise;                // V rms over the whole's -3 dB band
};

// The stages in the order given.
StageOrder givenOrder(std::span<const Section> stages, const OpAmp &opamp, const NoiseInputs &inputs);

// Of every order that keeps each response's sections together (an hp-lp's
// high-pass side and low-pass side as blocks, either first, each in any order
// within; a band-pass cascade in any order), the one with the smallest
// innerPeakDb; orders within kOrderTieDb of it go to the lower band noise,
// then to the earlier order (the given one first). Stages with more such
// orders than kMaxOrders stay as given.
StageOrder bestOrder(std::span<const Section> stages, const OpAmp &opamp, const NoiseInputs &inputs);

}  // namespace zentavo::circuit
