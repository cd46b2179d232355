// The transient netlist. ngspice's trapezoidal steps lose phase a little on
// every turn of a ringing filter, so they are kept short against the fastest
// stage however coarse the printed steps are.
#include "circuit/tran_netlist.h"

#include "circuit/netlist.h"
#include "circuit/response.h"

#include <algorithm>

namespace zentavo::circuit {
namespace {

constexpr double kStepsPerPeriod = 400;
// The step's rise: so short against a printed step that the response after
// it is the ideal step's to far below the printed digits.
constexpr double kRiseOverStep = 1e-4;

std::string source(const TranRange &range, double printStep, std::string_view ground)
{
    const std::string line = "vin in " + std::string(ground) + " dc 0 ";
    if (range.burst)
        return line + "sin(0 1 " + shortestDecimal(*range.burst) + ")\n";
    return line + "pwl(0 0 " + shortestDecimal(printStep * kRiseOverStep) + " 1)\n";
}

}  // namespace

std::string tranNetlist(std::span<const Section> stages, const OpAmp &opamp, const TranRange &range,
                        const std::optional<Supply> &supply)
{
    const double printStep = range.to / (range.points - 1);
    double fastest = range.burst.value_or(0);
    for (const Section &s : stages)
        fastest = std::max(fastest, idealFigures(s).f0);
    const double longestStep = std::min(printStep, 1 / (kStepsPerPeriod * fastest));
    std::string text = netlistCircuit(stages, opamp, source(range, printStep, returnNode(supply)), supply);
    // interp prints at the printed steps rather than at every step taken.
    text += ".options interp\n";
    text += ".tran " + shortestDecimal(printStep) + " " + shortestDecimal(range.to) + " 0 "
            + shortestDecimal(longestStep) + "\n";
    text += ".print tran v(out)\n.end\n";
    return text;
}

}  // namespace zentavo::circuit
