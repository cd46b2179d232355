// The time commands: the engine's curves written as CSV or as the
// transient netlist that reproduces them in ngspice.
#include "cli/step_command.h"

#include "cli/circuit_command.h"

#include "circuit/time_response.h"
#include "circuit/tran_netlist.h"

#include <algorithm>
#include <cmath>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

constexpr int kDefaultPoints = 2001;

// The figures a span follows from: positive and finite, else the doubles
// left their range.
TimeFigures requireFigures(std::span<const Section> stages)
{
    const TimeFigures figures = timeFigures(stages);
    representable(figures.fm);
    representable(figures.settle);
    return figures;
}

}  // namespace

std::string runStep(const Arguments &args)
{
    const std::optional<OpAmp> opamp =
        args[Option::Gbw] || args[Option::OpenLoopGain] ? std::optional(readOpAmp(args)) : std::nullopt;
    const int points = readPoints(args, kDefaultPoints);
    const std::optional<double> to = optionalNumber(args, Option::Until);
    const std::vector<Section> stages = readStagesOf("step", args);
    const TimeFigures figures = requireFigures(stages);
    const double span = to ? *to : representable(defaultTimeSpan(figures));
    const TimeCurves curves = timeCurves(stages, opamp, figures.fm, span, points);
    const std::vector<double> &values = args[Option::Burst] ? curves.burst : curves.step;
    for (std::size_t i = 1; i < curves.time.size(); ++i)
        if (!(curves.time[i - 1] < curves.time[i]))
            throw UsageProblem{"--to " + shortestDecimal(span) + " s is too short for " + std::to_string(points)
                               + " points"};
    if (!std::ranges::all_of(values, [](double v) { return std::isfinite(v); }))
        overflow();
    std::string csv = "t_s,v\n";
    for (std::size_t i = 0; i < values.size(); ++i)
        csv += shortestDecimal(curves.time[i]) + "," + decimal(values[i]) + "\n";
    return csv;
}

std::string withGroupDelay(const std::string &csv, std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                           const std::vector<ResponsePoint> &response)
{
    std::string result;
    std::size_t start = 0;
    for (std::size_t row = 0; start < csv.size(); ++row) {
        const std::size_t end = csv.find('\n', start);
        result.append(csv, start, end - start);
        if (row == 0) {
            result += ",group_delay_s\n";
        } else {
            const double delay = groupDelay(stages, opamp, response[row - 1].frequency);
            if (!std::isfinite(delay))
                overflow();
            result += "," + decimal(delay) + "\n";
        }
        start = end + 1;
    }
    return result;
}

std::string tranNetlistText(std::span<const Section> stages, const OpAmp &opamp, bool burst)
{
    const TimeFigures figures = requireFigures(stages);
    const TranRange range{representable(defaultTimeSpan(figures)), kDefaultPoints,
                          burst ? std::optional(figures.fm) : std::nullopt};
    return tranNetlist(stages, opamp, range);
}

}  // namespace zentavo::cli
