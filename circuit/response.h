// Frequency response of a filter or a cascade of them on a log-spaced grid,
// and its CSV text.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

struct ResponsePoint {
    double frequency, gainDb, phaseDeg;  // phase in (-180, 180]
};

struct SweepRange {
    double from, to;
    int points = 401;
};

// f0 / 100 to 100 f0, 401 points.
SweepRange defaultSweep(double f0);

// The same around fc, the geometric mean of the stages' f0 (one stage: its f0).
SweepRange defaultSweep(std::span<const Section> stages);

// The sweep's frequencies one at a time, log-spaced, both ends exactly as
// given: a long sweep is walked without being held.
class SweepGrid {
public:
    explicit SweepGrid(const SweepRange &range);
    int size() const { return m_range.points < 1 ? 0 : m_range.points; }
    double operator[](int i) const;
    // Whether each frequency is above the one before: equal neighbours mean
    // the range is too narrow for its points.
    bool rises() const;

private:
    SweepRange m_range;
    double m_ratio, m_lnFrom, m_lnSpan;
    bool m_ratioFinite;
};

std::vector<double> sweepFrequencies(const SweepRange &range);

// Each point of the sweep in order, handed to `row` as it is made; with the
// op-amp when one is given, otherwise ideal. Finite for any positive parts
// and range: gains far below the double range still have dB.
void sweepEach(std::span<const Section> stages, const std::optional<OpAmp> &opamp, const SweepRange &range,
               const std::function<void(const ResponsePoint &)> &row);

std::vector<ResponsePoint> sweep(const Section &section, const std::optional<OpAmp> &opamp, const SweepRange &range);

// A cascade in signal order, each stage with its own op-amp of this kind.
std::vector<ResponsePoint> sweep(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                 const SweepRange &range);

// Header f_hz,gain_db,phase_deg, one line per point; frequencies as
// shortestDecimal, gain and phase as decimal.
std::string responseCsv(const std::vector<ResponsePoint> &points);

// The header's and a row's text without the line end, for a CSV written row
// by row or given more columns.
inline constexpr std::string_view kResponseCsvColumns = "f_hz,gain_db,phase_deg";
void appendResponseRow(std::string &csv, const ResponsePoint &point);

// 12 significant digits with a decimal point whatever the locale: "22.5079079039".
std::string decimal(double value);

// The shortest text that reads back as exactly this double: "1000.000000001".
std::string shortestDecimal(double value);

}  // namespace zentavo::circuit
