// The built filter as an ngspice netlist. The op-amp is a transconductance
// into R || C (one pole at GBW / A0, DC gain A0) followed by an ideal buffer.
#include "circuit/netlist.h"

#include "circuit/section_kind.h"

#include <algorithm>
#include <array>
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

// ngspice's default temperature, at which its resistors' noise is 4 k T R.
constexpr double kFourKT = 4 * 1.380649e-23 * (27 + 273.15);

// en as the voltage across a resistor of en^2 / 4kT added to the input by an
// E source; in as the current of a resistor of 4kT / in^2, shorted by a
// 0 V source whose current an F source copies into the inverting input.
std::string opampNoise(const OpAmp &opamp)
{
    const NoiseResistors r = noiseResistors(opamp);
    std::string text;
    if (r.en)
        text += "ren nen 0 " + shortestDecimal(*r.en) + "\neen inpn inp nen 0 1\n";
    if (r.in)
        text += "rin nin 0 " + shortestDecimal(*r.in) + "\nvsense nin 0 dc 0\nfin inn 0 vsense 1\n";
    return text;
}

// The buffer after the pole: ideal, or on a supply limited to what the
// output reaches there. The limits are flat beyond their ends, so a bias
// inside them sees the ideal buffer's gain of 1 in .ac and .noise.
std::string opampBuffer(const OpAmp &opamp, const std::optional<Supply> &supply)
{
    if (!supply)
        return "ebuffer out 0 pole 0 1\n";
    const SupplyLimits limits = supplyLimits(opamp, *supply);
    return "bbuffer out 0 v = min(max(v(pole), " + shortestDecimal(limits.outputLow) + "), "
           + shortestDecimal(limits.outputHigh) + ")\n";
}

std::string opampModel(const OpAmp &opamp, bool noisy, const std::optional<Supply> &supply)
{
    // With R = 1 ohm the pole's capacitor is the open-loop time constant.
    const double poleCapacitance = opamp.a0 / (2 * std::numbers::pi * opamp.gbw);
    const bool withEn = noisy && opamp.en > 0;
    return ".subckt opamp inp inn out\n" + (noisy ? opampNoise(opamp) : std::string()) + "gamp 0 pole "
           + (withEn ? "inpn" : "inp") + " inn " + shortestDecimal(opamp.a0)
           + "\n"
             "rpole pole 0 1\n"
             "cpole pole 0 "
           + shortestDecimal(poleCapacitance) + "\n" + opampBuffer(opamp, supply) + ".ends opamp\n";
}

// The supply as comment lines, and the reference's source on a single one.
std::string supplyText(const OpAmp &opamp, const std::optional<Supply> &supply)
{
    if (!supply)
        return {};
    const SupplyLimits limits = supplyLimits(opamp, *supply);
    std::string text = "* supply " + shortestDecimal(supply->vPlus) + " V / " + shortestDecimal(supply->vMinus)
                       + " V, reference " + shortestDecimal(supply->vref) + " V; the output reaches "
                       + shortestDecimal(limits.outputLow) + " ... " + shortestDecimal(limits.outputHigh) + " V"
                       + (limits.swingKnown ? "" : " (the rails: swing not known)") + "\n";
    if (returnNode(supply) != "0")
        text += "vref ref 0 dc " + shortestDecimal(supply->vref) + "\n";
    return text;
}

// Stage `index` (1-based) from node `in` to node `out`: a line per element
// of its kind, in the kind's order, then the op-amp. x, m and inm are the
// stage's own; the ground-side parts return to `ground`.
std::string stage(const Section &section, int index, const std::string &in, const std::string &out,
                  std::string_view ground)
{
    const SectionModel &model = modelOf(section);
    const std::string n = index == 1 ? "" : "_" + std::to_string(index);
    const auto node = [&](Node at) {
        switch (at) {
        case Node::Input: return in;
        case Node::Output: return out;
        case Node::Ground: return std::string(ground);
        case Node::X: return "x" + n;
        case Node::Middle: return "m" + n;
        case Node::Inverting: break;
        }
        return "inm" + n;
    };
    std::string text;
    for (const Element &e : model.elements)
        text += std::string(model.parts[e.part].key) + n + " " + node(e.from) + " " + node(e.to) + " "
                + shortestDecimal(section.values[e.part]) + "\n";
    return text + "xu" + std::to_string(index) + " " + std::string(ground) + " " + node(Node::Inverting) + " " + out + " opamp\n";
}

// "inverting MFB band-pass" for a band-pass alone; any other list by its
// kinds' keys.
std::string title(std::span<const Section> stages)
{
    const bool bandPass =
        std::ranges::all_of(stages, [](const Section &s) { return s.kind == SectionKind::MfbBandPass; });
    if (bandPass)
        return stages.size() == 1 ? "* Zentavo: inverting MFB band-pass as built\n"
                                  : "* Zentavo: cascade of " + std::to_string(stages.size())
                                        + " inverting MFB band-pass stages as built\n";
    std::string text = "* Zentavo: " + std::to_string(stages.size()) + " inverting op-amp sections as built:";
    for (const Section &s : stages)
        text += " " + std::string(modelOf(s).key);
    return text + "\n";
}

// The title, the op-amp, the input source line `source` (from node in) and
// the stages to v(out).
std::string circuitText(std::span<const Section> stages, const OpAmp &opamp, bool noisy, std::string_view source,
                        const std::optional<Supply> &supply)
{
    std::string text = title(stages);
    text += opampModel(opamp, noisy, supply);
    text += supplyText(opamp, supply);
    text += source;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const std::string in = i == 0 ? "in" : "out_" + std::to_string(index - 1);
        const std::string out = i + 1 == stages.size() ? "out" : "out_" + std::to_string(index);
        text += stage(stages[i], index, in, out, returnNode(supply));
    }
    return text;
}

std::string acSource(const std::optional<Supply> &supply)
{
    return "vin in " + std::string(returnNode(supply)) + " dc 0 ac 1\n";
}

// "dec N from to" for .ac or .noise.
std::string decadeCard(const SweepRange &range)
{
    const DecadeSweep sweep = decadeSweep(range);
    return "dec " + std::to_string(static_cast<long long>(sweep.perDecade)) + " " + shortestDecimal(range.from) + " "
           + shortestDecimal(range.to) + "\n";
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

SweepRange netlistSweep(std::span<const Section> stages, const OpAmp &opamp, std::optional<double> from,
                        std::optional<double> to)
{
    const SweepRange fallback = defaultSweep(stages);
    SweepRange range{from.value_or(fallback.from), to.value_or(fallback.to), fallback.points};
    // A second-order band-pass spans 2 asinh(1 / (2 Q)) in ln f between its
    // -3 dB points.
    double perDecade = 0;
    for (const Section &s : stages) {
        const Figures real = realisedFigures(s, opamp);
        const double q = std::isfinite(real.q) && real.q > 0 ? real.q : idealFigures(s).q;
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

std::string netlist(const Section &section, const OpAmp &opamp, const SweepRange &range)
{
    return netlist(std::span(&section, 1), opamp, range);
}

std::string_view returnNode(const std::optional<Supply> &supply)
{
    return supply && supply->vref != 0 ? "ref" : "0";
}

std::string netlistCircuit(std::span<const Section> stages, const OpAmp &opamp, std::string_view source,
                           const std::optional<Supply> &supply)
{
    return circuitText(stages, opamp, false, source, supply);
}

std::string netlist(std::span<const Section> stages, const OpAmp &opamp, const SweepRange &range,
                    const std::optional<Supply> &supply)
{
    return circuitText(stages, opamp, false, acSource(supply), supply) + std::string(kSweepOptions) + ".ac "
           + decadeCard(range) + ".print ac vdb(out) vp(out)\n.end\n";
}

NoiseResistors noiseResistors(const OpAmp &opamp)
{
    NoiseResistors r;
    if (opamp.en > 0)
        r.en = opamp.en * opamp.en / kFourKT;
    if (opamp.in > 0)
        r.in = kFourKT / (opamp.in * opamp.in);
    return r;
}

std::string noiseNetlist(std::span<const Section> stages, const OpAmp &opamp, const SweepRange &range,
                         const std::optional<Supply> &supply)
{
    return circuitText(stages, opamp, true, acSource(supply), supply) + std::string(kSweepOptions)
           + ".noise v(out) vin " + decadeCard(range) + ".print noise all\n.end\n";
}

}  // namespace zentavo::circuit
