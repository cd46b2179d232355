// Log-spaced response of a filter or a cascade, and its CSV text.
#include "circuit/response.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

// A phase a hair above -180 degrees prints as "-180" with 12 digits; it is
// the inverting filter's 180 degrees.
constexpr double kPhaseResolution = 1e-9;

}  // namespace

std::string decimal(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12).ptr;
    return {text, end};
}

std::string shortestDecimal(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

SweepRange defaultSweep(double f0)
{
    return {f0 / 100, f0 * 100, 401};
}

SweepRange defaultSweep(std::span<const Section> stages)
{
    // In logarithms, so that no product of the stages' f0 leaves the range.
    double lnSum = 0;
    for (const Section &s : stages)
        lnSum += std::log(idealFigures(s).f0);
    return defaultSweep(stages.empty() ? 1 : std::exp(lnSum / static_cast<double>(stages.size())));
}

std::vector<double> sweepFrequencies(const SweepRange &range)
{
    std::vector<double> frequencies;
    if (range.points < 1)
        return frequencies;
    frequencies.reserve(static_cast<std::size_t>(range.points));
    // from (to / from)^t lands on round numbers where it can (100, 1000,
    // 10000); logarithms where the ratio leaves the range.
    const double ratio = range.to / range.from;
    const bool ratioFinite = std::isfinite(ratio) && ratio > 0;
    const double lnFrom = std::log(range.from);
    const double lnSpan = std::log(range.to) - lnFrom;
    const double last = range.points - 1;
    frequencies.push_back(range.from);
    for (int i = 1; i + 1 < range.points; ++i)
        frequencies.push_back(ratioFinite ? range.from * std::pow(ratio, i / last)
                                          : std::exp(lnFrom + lnSpan * i / last));
    if (range.points > 1)
        frequencies.push_back(range.to);
    return frequencies;
}

std::vector<ResponsePoint> sweep(const Section &section, const std::optional<OpAmp> &opamp, const SweepRange &range)
{
    return sweep(std::span(&section, 1), opamp, range);
}

std::vector<ResponsePoint> sweep(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                 const SweepRange &range)
{
    std::vector<ResponsePoint> points;
    for (double f : sweepFrequencies(range)) {
        std::complex<long double> h = 1;
        for (const Section &s : stages)
            h *= wideTransfer(s, opamp, f);
        double phase = static_cast<double>(std::arg(h)) * 180 / std::numbers::pi;
        if (phase <= -180 + kPhaseResolution)
            phase += 360;
        points.push_back({f, static_cast<double>(20 * std::log10(std::abs(h))), phase});
    }
    return points;
}

// to_chars, unlike printf, ignores the locale a window may have set ("1,5").
std::string responseCsv(const std::vector<ResponsePoint> &points)
{
    std::string csv = "f_hz,gain_db,phase_deg\n";
    for (const ResponsePoint &p : points) {
        csv += shortestDecimal(p.frequency);
        csv += ',';
        csv += decimal(p.gainDb);
        csv += ',';
        csv += decimal(p.phaseDeg);
        csv += '\n';
    }
    return csv;
}

}  // namespace zentavo::circuit
