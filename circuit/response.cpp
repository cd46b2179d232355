// Log-spaced response of the filter and its CSV text.
#include "circuit/response.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {

std::string decimal(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12).ptr;
    return {text, end};
}

SweepRange defaultSweep(double f0)
{
    return {f0 / 100, f0 * 100, 401};
}

std::vector<ResponsePoint> sweep(const Parts &parts, const std::optional<OpAmp> &opamp, const SweepRange &range)
{
    std::vector<ResponsePoint> points;
    points.reserve(static_cast<std::size_t>(std::max(range.points, 0)));
    const double lnFrom = std::log(range.from);
    const double lnStep = range.points > 1 ? (std::log(range.to) - lnFrom) / (range.points - 1) : 0;
    for (int i = 0; i < range.points; ++i) {
        const double f = i == range.points - 1 && i > 0 ? range.to : std::exp(lnFrom + i * lnStep);
        const std::complex<double> h = opamp ? transfer(parts, *opamp, f) : transfer(parts, f);
        double phase = std::arg(h) * 180 / std::numbers::pi;
        if (phase <= -180)
            phase += 360;
        points.push_back({f, 20 * std::log10(std::abs(h)), phase});
    }
    return points;
}

// to_chars, unlike printf, ignores the locale a window may have set ("1,5").
std::string responseCsv(const std::vector<ResponsePoint> &points)
{
    std::string csv = "f_hz,gain_db,phase_deg\n";
    for (const ResponsePoint &p : points) {
        csv += decimal(p.frequency);
        csv += ',';
        csv += decimal(p.gainDb);
        csv += ',';
        csv += decimal(p.phaseDeg);
        csv += '\n';
    }
    return csv;
}

}  // namespace zentavo::circuit
