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

ResponsePoint responseAt(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double frequency)
{
    std::complex<long double> h = 1;
    for (const Section &s : stages)
        h *= wideTransfer(s, opamp, frequency);
    double phase = static_cast<double>(std::arg(h)) * 180 / std::numbers::pi;
    if (phase <= -180 + kPhaseResolution)
        phase += 360;
    return {frequency, static_cast<double>(20 * std::log10(std::abs(h))), phase};
}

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

// from (to / from)^t lands on round numbers where it can (100, 1000,
// 10000); logarithms where the ratio leaves the range.
SweepGrid::SweepGrid(const SweepRange &range)
    : m_range(range)
    , m_ratio(range.to / range.from)
    , m_lnFrom(std::log(range.from))
    , m_lnSpan(std::log(range.to) - m_lnFrom)
    , m_ratioFinite(std::isfinite(m_ratio) && m_ratio > 0)
{}

double SweepGrid::operator[](int i) const
{
    if (i == 0)
        return m_range.from;
    if (i == m_range.points - 1)
        return m_range.to;
    const double last = m_range.points - 1;
    return m_ratioFinite ? m_range.from * std::pow(m_ratio, i / last) : std::exp(m_lnFrom + m_lnSpan * i / last);
}

bool SweepGrid::rises() const
{
    for (int i = 1; i < size(); ++i)
        if (!((*this)[i - 1] < (*this)[i]))
            return false;
    return true;
}

std::vector<double> sweepFrequencies(const SweepRange &range)
{
    const SweepGrid grid(range);
    std::vector<double> frequencies;
    frequencies.reserve(static_cast<std::size_t>(grid.size()));
    for (int i = 0; i < grid.size(); ++i)
        frequencies.push_back(grid[i]);
    return frequencies;
}

void sweepEach(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const SweepRange &range,
               const std::function<void(const ResponsePoint &)> &row)
{
    const SweepGrid grid(range);
    for (int i = 0; i < grid.size(); ++i)
        row(responseAt(stages, opamp, grid[i]));
}

std::vector<ResponsePoint> sweep(const Section &section, const std::optional<OpAmp> &opamp, const SweepRange &range)
{
    return sweep(std::span(&section, 1), opamp, range);
}

std::vector<ResponsePoint> sweep(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                 const SweepRange &range)
{
    std::vector<ResponsePoint> points;
    points.reserve(static_cast<std::size_t>(SweepGrid(range).size()));
    sweepEach(stages, opamp, range, [&](const ResponsePoint &p) { points.push_back(p); });
    return points;
}

// to_chars, unlike printf, ignores the locale a window may have set ("1,5").
void appendResponseRow(std::string &csv, const ResponsePoint &point)
{
    csv += shortestDecimal(point.frequency);
    csv += ',';
    csv += decimal(point.gainDb);
    csv += ',';
    csv += decimal(point.phaseDeg);
}

std::string responseCsv(const std::vector<ResponsePoint> &points)
{
    std::string csv(kResponseCsvColumns);
    csv += '\n';
    for (const ResponsePoint &p : points) {
        appendResponseRow(csv, p);
        csv += '\n';
    }
    return csv;
}

}  // namespace zentavo::circuit
