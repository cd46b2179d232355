// The time commands: the engine's curves written as CSV or as the
// transient netlist that reproduces them in ngspice.
#include "cli/step_command.h"

#include "cli/circuit_command.h"

#include "circuit/time_response.h"
#include "circuit/tran_netlist.h"

#include <cmath>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

constexpr int kDefaultPoints = 2001;

// The figures a span follows from: positive and finite, else the doubles
// left their range.
TimeFigures requireFigures(std::span<const Section> stages, const std::optional<OpAmp> &opamp)
{
    const TimeFigures figures = timeFigures(stages, opamp);
    representable(figures.fm);
    representable(figures.settle);
    return figures;
}

}  // namespace

CommandText runStep(const Arguments &args)
{
    const std::optional<OpAmp> opamp =
        args[Option::Gbw] || args[Option::OpenLoopGain] ? std::optional(readOpAmp(args)) : std::nullopt;
    const int points = readPoints(args, kDefaultPoints);
    const std::optional<double> to = optionalNumber(args, Option::Until);
    const std::vector<Section> stages = readStagesOf("step", args);
    const TimeFigures figures = requireFigures(stages, opamp);
    const double span = to ? *to : representable(defaultTimeSpan(figures));
    if (!TimeGrid(span, points).rises())
        throw UsageProblem{"--to " + shortestDecimal(span) + " s is too short for " + std::to_string(points)
                           + " points"};
    const bool burst = args[Option::Burst].has_value();
    const auto valueOf = [burst](const TimePoint &p) { return burst ? p.burst : p.step; };
    // Every value is checked before the first row is written.
    timeEach(stages, opamp, figures.fm, span, points, [&](const TimePoint &p) {
        if (!std::isfinite(valueOf(p)))
            overflow();
    });
    return Rows([=, fm = figures.fm](BlockWriter &out) {
        out.add("t_s,v\n");
        std::string row;
        timeEach(stages, opamp, fm, span, points, [&](const TimePoint &p) {
            row.assign(shortestDecimal(p.time)).append(",").append(decimal(valueOf(p))).append("\n");
            out.add(row);
        });
    });
}

std::string tranNetlistText(std::span<const Section> stages, const OpAmp &opamp, bool burst)
{
    const TimeFigures figures = requireFigures(stages, opamp);
    const TranRange range{representable(defaultTimeSpan(figures)), kDefaultPoints,
                          burst ? std::optional(figures.fm) : std::nullopt};
    return tranNetlist(stages, opamp, range);
}

}  // namespace zentavo::cli
