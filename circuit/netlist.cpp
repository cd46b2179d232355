// The built filter as an ngspice netlist. The op-amp is a transconductance
// into R || C (one pole at GBW / A0, DC gain A0) followed by an ideal buffer.
#include "circuit/netlist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

// .ac dec takes points per decade; enough of them to give at least range.points.
int pointsPerDecade(const SweepRange &range)
{
    const double decades = std::log10(range.to / range.from);
    if (!(decades > 0))
        return std::max(range.points, 1);
    return std::max(1, static_cast<int>(std::ceil((range.points - 1) / decades)));
}

}  // namespace

std::string netlist(const Parts &parts, const OpAmp &opamp, const SweepRange &range)
{
    // With R = 1 ohm the pole's capacitor is the open-loop time constant.
    const double poleCapacitance = opamp.a0 / (2 * std::numbers::pi * opamp.gbw);
    return "* Zentavo: inverting MFB band-pass as built\n"
           ".subckt opamp inp inn out\n"
           "gamp 0 pole inp inn "
           + decimal(opamp.a0)
           + "\n"
             "rpole pole 0 1\n"
             "cpole pole 0 "
           + decimal(poleCapacitance)
           + "\n"
             "ebuffer out 0 pole 0 1\n"
             ".ends opamp\n"
             "vin in 0 dc 0 ac 1\n"
             "r1 in x "
           + decimal(parts.r1)
           + "\n"
             "r2 x 0 "
           + decimal(parts.r2)
           + "\n"
             "c1 x out "
           + decimal(parts.c1)
           + "\n"
             "c2 x inm "
           + decimal(parts.c2)
           + "\n"
             "r3 inm out "
           + decimal(parts.r3)
           + "\n"
             "xu1 0 inm out opamp\n"
             ".ac dec "
           + std::to_string(pointsPerDecade(range)) + " " + decimal(range.from) + " " + decimal(range.to)
           + "\n"
             ".print ac vdb(out) vp(out)\n"
             ".end\n";
}

}  // namespace zentavo::circuit
