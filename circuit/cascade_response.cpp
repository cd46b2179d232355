// The cascade's response is the product of its stages'; the netlist repeats
// the single stage's circuit with one op-amp each.
#include "circuit/cascade_response.h"

#include "circuit/cascade.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

// Without a precision argument to_chars writes the fewest digits that read back as the same
// double. That takes at most 24 characters, so the buffer cannot run out.
std::string shortest(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

// .ac dec takes points per decade; enough of them to give at least range.points.
int pointsPerDecade(const SweepRange &range)
{
    const double decades = std::log10(range.to / range.from);
    // Written as a negation so that NaN is caught along with an empty or reversed range; the
    // division below would otherwise be meaningless.
    if (!(decades > 0))
        return std::max(range.points, 1);
    // Points bound one interval fewer than their count: 401 points from 10 Hz to 100 kHz are 400
    // intervals over 4 decades, hence 100 per decade.
    return std::max(1, static_cast<int>(std::ceil((range.points - 1) / decades)));
}

}  // namespace

// Centres on the geometric mean of the stages' ideal f0: 900 and 1600 Hz give 1200 Hz and a sweep
// from 12 Hz to 120 kHz. With no stages the centre is 1 Hz, which avoids dividing by zero.
SweepRange defaultCascadeSweep(std::span<const Parts> stages)
{
    double lnSum = 0;
    for (const Parts &p : stages)
        lnSum += std::log(idealFigures(p).f0);
    const double fc = stages.empty() ? 1 : std::exp(lnSum / static_cast<double>(stages.size()));
    return {fc / 100, fc * 100, 401};
}

std::vector<ResponsePoint> cascadeSweep(std::span<const Parts> stages, const std::optional<OpAmp> &opamp,
                                        const SweepRange &range)
{
    // Every stage gets a copy of the same op-amp; without one the list stays empty and is not
    // used.
    const std::vector<OpAmp> opamps(opamp ? stages.size() : 0, opamp.value_or(OpAmp{}));
    std::vector<ResponsePoint> points;
    // A negative count would turn into a huge unsigned size, hence the clamp.
    points.reserve(static_cast<std::size_t>(std::max(range.points, 0)));
    const double lnFrom = std::log(range.from);
    const double lnStep = range.points > 1 ? (std::log(range.to) - lnFrom) / (range.points - 1) : 0;
    for (int i = 0; i < range.points; ++i) {
        // The last point is set to the end of the range itself, since the exponential of a
        // logarithm may miss it by rounding.
        const double f = i == range.points - 1 && i > 0 ? range.to : std::exp(lnFrom + i * lnStep);
        const std::complex<double> h = opamp ? cascadeTransfer(stages, opamps, f) : cascadeTransfer(stages, f);
        double phase = std::arg(h) * 180 / std::numbers::pi;
        // Folds -180 onto +180, so the same phase is not reported with two signs.
        if (phase <= -180)
            phase += 360;
        points.push_back({f, 20 * std::log10(std::abs(h)), phase});
    }
    return points;
}

// to_chars, unlike printf, ignores the locale a window may have set ("1,5").
std::string cascadeResponseCsv(const std::vector<ResponsePoint> &points)
{
    std::string csv = "f_hz,gain_db,phase_deg\n";
    for (const ResponsePoint &p : points)
        csv += shortest(p.frequency) + ',' + shortest(p.gainDb) + ',' + shortest(p.phaseDeg) + '\n';
    return csv;
}

std::string cascadeNetlist(std::span<const Parts> stages, const OpAmp &opamp, const SweepRange &range)
{
    // With R = 1 ohm the pole's capacitor is the open-loop time constant.
    const double poleCapacitance = opamp.a0 / (2 * std::numbers::pi * opamp.gbw);
    // The first line is the title in SPICE and must stay first. The controlled source drives a0
    // times the input into 1 ohm, and the pole falls at gbw / a0: 10 Hz for 1e5 and 1 MHz. The
    // buffer keeps the load off the pole.
    std::string text = "* Zentavo: cascade of " + std::to_string(stages.size())
                       + " inverting MFB band-pass stages as built\n"
                         ".subckt opamp inp inn out\n"
                         "gamp 0 pole inp inn "
                       + shortest(opamp.a0)
                       + "\n"
                         "rpole pole 0 1\n"
                         "cpole pole 0 "
                       + shortest(poleCapacitance)
                       + "\n"
                         "ebuffer out 0 pole 0 1\n"
                         ".ends opamp\n"
                         "vin in 0 dc 0 ac 1\n";
    // Each stage's output node becomes the next one's input, so three stages run in, s1, s2, out.
    std::string input = "in";
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Parts &p = stages[i];
        const std::string n = std::to_string(i + 1);
        const std::string x = "x" + n, inm = "inm" + n;
        const std::string out = i + 1 == stages.size() ? "out" : "s" + n;
        text += "* stage " + n + "\n";
        text += "r1_" + n + " " + input + " " + x + " " + shortest(p.r1) + "\n";
        text += "r2_" + n + " " + x + " 0 " + shortest(p.r2) + "\n";
        text += "c1_" + n + " " + x + " " + out + " " + shortest(p.c1) + "\n";
        text += "c2_" + n + " " + x + " " + inm + " " + shortest(p.c2) + "\n";
        text += "r3_" + n + " " + inm + " " + out + " " + shortest(p.r3) + "\n";
        // The non-inverting input is grounded and the feedback parts meet at the inverting one.
        text += "xu" + n + " 0 " + inm + " " + out + " opamp\n";
        input = out;
    }
    text += ".ac dec " + std::to_string(pointsPerDecade(range)) + " " + shortest(range.from) + " " + shortest(range.to)
            + "\n.print ac vdb(out) vp(out)\n.end\n";
    return text;
}

}  // namespace zentavo::circuit
