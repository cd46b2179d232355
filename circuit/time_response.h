// A built filter or cascade in time: its response to a unit step and to a
// unit sine at fm switched on at t = 0, its group delay, and their figures.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/response.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zentavo::circuit {

// The parts as built, each stage with the op-amp when one is given; every
// time in s.
struct TimeFigures {
    double fm;                   // Hz, builtBand's centre: the burst's frequency
    double settle;               // the last time |step response| is at least 1 % of its largest value
    double burstRise;            // the first time the burst's envelope reaches 90 % of |H(fm)|
    double groupDelay;           // at fm
    double groupDelayVariation;  // largest minus smallest between builtBand's edges
    // The curves' shortest default span: ten periods of a band-pass's fm, for
    // the burst's envelope to build up; none for a low- or high-pass whole,
    // whose fm is its corner and whose step the settling time spans.
    double leastSpan;
};

// Stages in signal order.
TimeFigures timeFigures(std::span<const Section> stages, const std::optional<OpAmp> &opamp = std::nullopt);

// The step and the burst (unit sine at `fm`) at `points` (2 or more) equal
// steps from 0 to `to` s, each stage with its own op-amp of this kind when
// one is given.
struct TimeCurves {
    std::vector<double> time, step, burst;
};

TimeCurves timeCurves(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double fm, double to,
                      int points);

// The curves' times one at a time: `points` equal steps from 0 to exactly `to`.
class TimeGrid {
public:
    TimeGrid(double to, int points)
        : m_to(to)
        , m_points(points)
    {}
    int size() const { return m_points; }
    double operator[](int i) const;
    // Whether each time is after the one before: equal neighbours mean the
    // span is too short for its points.
    bool rises() const;

private:
    double m_to;
    int m_points;
};

struct TimePoint {
    double time, step, burst;
};

// Each point of the curves in order, handed to `row` as the state steps on.
void timeEach(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double fm, double to, int points,
              const std::function<void(const TimePoint &)> &row);

// The curves' default end: 1.5 times the settling time, and at least
// leastSpan (figures with the op-amp the curves are drawn with).
double defaultTimeSpan(const TimeFigures &figures);

// -d(phase)/d(omega) in s, summed over the stages.
double groupDelay(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double frequency);

std::vector<double> groupDelays(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                const std::vector<double> &frequencies);

// Everything a time plot shows, in one call: figures, curves over the
// default span, and the group delay over `sweep` (the stages' default sweep
// when none is given).
struct TimeOptions {
    std::optional<OpAmp> opamp;  // for the figures and the curves
    int points = 2001;
    std::optional<double> to;  // s
    std::optional<SweepRange> sweep;
};

struct TimeResponse {
    TimeFigures figures;
    TimeCurves curves;
    std::vector<double> delayFrequencies, delays;  // Hz, s
};

TimeResponse timeResponse(std::span<const Section> stages, const TimeOptions &options = {});

}  // namespace zentavo::circuit
