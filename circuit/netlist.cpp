// The built filter as an ngspice netlist. The op-amp is a transconductance
// into R || C (one pole at GBW / A0, DC gain A0) followed by an ideal buffer.
#include "circuit/netlist.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

// ngspice stops a sweep of a single point only by running out of memory,
// and steps finer than a billion per decade come close to the resolution of
// its frequencies; both well beyond any use.
constexpr double kMaxPerDecade = 1e9;
constexpr double kMinNetlistPoints = 2;
constexpr double kPointsPerBand = 24;

// log10(to / from); from the two logarithms when the ratio leaves the range.
double decadesOf(double from, double to)
{
    const double ratio = to / from;
    return std::isfinite(ratio) && ratio > 0 ? std::log10(ratio) : std::log10(to) - std::log10(from);
}

// A ceiling that a rounding error just above a whole number does not lift.
double wholeAtLeast(double value)
{
    return std::ceil(value * (1 - 1e-12));
}

// ngspice's own stop test allows `reltol` of the last frequency beyond the
// end (0.1 % by default, which adds hundreds of thousands of points to a
// narrow sweep); 1e-9 is still well above its rounding.
constexpr std::string_view kSweepOptions = ".options reltol=1e-9\n";

std::string opampModel(const OpAmp &opamp)
{
    // With R = 1 ohm the pole's capacitor is the open-loop time constant.
    const double poleCapacitance = opamp.a0 / (2 * std::numbers::pi * opamp.gbw);
    return ".subckt opamp inp inn out\n"
           "gamp 0 pole inp inn "
           + shortestDecimal(opamp.a0)
           + "\n"
             "rpole pole 0 1\n"
             "cpole pole 0 "
           + shortestDecimal(poleCapacitance)
           + "\n"
             "ebuffer out 0 pole 0 1\n"
             ".ends opamp\n";
}

// Stage `index` (1-based) from node `in` to node `out`.
std::string stage(const Parts &parts, int index, const std::string &in, const std::string &out)
{
    const std::string n = index == 1 ? "" : "_" + std::to_string(index);
    const std::string x = "x" + n, inm = "inm" + n;
    return "r1" + n + " " + in + " " + x + " " + shortestDecimal(parts.r1) + "\n" + "r2" + n + " " + x + " 0 "
           + shortestDecimal(parts.r2) + "\n" + "c1" + n + " " + x + " " + out + " " + shortestDecimal(parts.c1) + "\n"
           + "c2" + n + " " + x + " " + inm + " " + shortestDecimal(parts.c2) + "\n" + "r3" + n + " " + inm + " " + out
           + " " + shortestDecimal(parts.r3) + "\n" + "xu" + std::to_string(index) + " 0 " + inm + " " + out
           + " opamp\n";
}

}  // namespace

DecadeSweep decadeSweep(const SweepRange &range)
{
    const double decades = decadesOf(range.from, range.to);
    if (!(decades > 0))
        return {static_cast<double>(std::max(range.points, 1)), 1};
    const double perDecade = std::max(1.0, wholeAtLeast((range.points - 1) / decades));
    return {perDecade, std::floor(perDecade * decades) + 1};
}

std::optional<std::string> netlistSweepProblem(const SweepRange &range)
{
    const std::string span =
        "the sweep from " + shortestDecimal(range.from) + " to " + shortestDecimal(range.to) + " Hz";
    if (!(range.from > 0 && range.from < range.to && std::isfinite(range.to)))
        return span + " must run from a lower to a higher frequency";
    const DecadeSweep sweep = decadeSweep(range);
    if (sweep.perDecade > kMaxPerDecade || sweep.points < kMinNetlistPoints)
        return span + " is too narrow for ngspice: it needs " + decimal(sweep.perDecade)
               + " points per decade, more than " + decimal(kMaxPerDecade);
    if (sweep.points > kMaxNetlistPoints)
        return span + " needs " + decimal(sweep.points) + " points in ngspice, more than " + decimal(kMaxNetlistPoints);
    // ngspice steps past the end before it stops; that step must stay finite.
    const double step = std::pow(10.0, 1 / sweep.perDecade);
    if (!std::isfinite(range.to * step * step))
        return span + " ends too close to the largest number for ngspice to step past it";
    return std::nullopt;
}

SweepRange netlistSweep(std::span<const Parts> stages, const OpAmp &opamp, std::optional<double> from,
                        std::optional<double> to)
{
    const SweepRange fallback = defaultSweep(stages);
    SweepRange range{from.value_or(fallback.from), to.value_or(fallback.to), fallback.points};
    // A second-order band-pass spans 2 asinh(1 / (2 Q)) in ln f between its
    // -3 dB points.
    double perDecade = 0;
    for (const Parts &p : stages) {
        const Figures real = realisedFigures(p, opamp);
        const double q = std::isfinite(real.q) && real.q > 0 ? real.q : idealFigures(p).q;
        perDecade = std::max(perDecade, kPointsPerBand * std::numbers::ln10 / (2 * std::asinh(1 / (2 * q))));
    }
    double decades = decadesOf(range.from, range.to);
    if (!from && !to && perDecade * decades + 1 > kMaxNetlistPoints) {
        const double fc = std::sqrt(fallback.from) * std::sqrt(fallback.to);
        decades = (kMaxNetlistPoints - 1) / perDecade;
        range.from = fc / std::pow(10.0, decades / 2);
        range.to = fc * std::pow(10.0, decades / 2);
    }
    if (decades > 0 && std::isfinite(decades)) {
        const double wanted = wholeAtLeast(perDecade * decades) + 1;
        range.points = static_cast<int>(std::clamp(wanted, static_cast<double>(range.points), 2 * kMaxNetlistPoints));
    }
    return range;
}

std::string netlist(const Parts &parts, const OpAmp &opamp, const SweepRange &range)
{
    return netlist(std::span(&parts, 1), opamp, range);
}

std::string netlistCircuit(std::span<const Parts> stages, const OpAmp &opamp, std::string_view source)
{
    std::string text = stages.size() == 1 ? "* Zentavo: inverting MFB band-pass as built\n"
                                          : "* Zentavo: cascade of " + std::to_string(stages.size())
                                                + " inverting MFB band-pass stages as built\n";
    text += opampModel(opamp);
    text += source;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const std::string in = i == 0 ? "in" : "out_" + std::to_string(index - 1);
        const std::string out = i + 1 == stages.size() ? "out" : "out_" + std::to_string(index);
        text += stage(stages[i], index, in, out);
    }
    return text;
}

std::string netlist(std::span<const Parts> stages, const OpAmp &opamp, const SweepRange &range)
{
    std::string text = netlistCircuit(stages, opamp, "vin in 0 dc 0 ac 1\n");
    const DecadeSweep sweep = decadeSweep(range);
    text += std::string(kSweepOptions);
    text += ".ac dec " + std::to_string(static_cast<long long>(sweep.perDecade)) + " " + shortestDecimal(range.from)
            + " " + shortestDecimal(range.to) + "\n";
    text += ".print ac vdb(out) vp(out)\n.end\n";
    return text;
}

}  // namespace zentavo::circuit
