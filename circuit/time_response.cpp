// Step, burst and group delay of a cascade: the time curves by exact steps
// of its state, the figures from finer steps read between the samples.
#include "circuit/time_response.h"

#include "circuit/cascade.h"
#include "circuit/cascade_analysis.h"
#include "circuit/section_kind.h"
#include "circuit/state_space.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace zentavo::circuit {
namespace {

using detail::cascadeSystem;
using detail::LinearSystem;
using detail::Source;
using detail::Stepper;
using Wide = long double;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kSettleLevel = 0.01, kRiseLevel = 0.9;
// Samples per turn of the fastest pole: between two, a cubic through the
// values and slopes is then within 4e-6 of a sine's amplitude, which keeps
// even a slow envelope's crossing within 1e-4 of a period.
constexpr double kStepsPerTurn = 32;
// Quiet for this many of the slowest time constants after the last sample
// above the level, the slowest mode has fallen a thousandfold.
constexpr double kQuietTimeConstants = 6.9;
constexpr std::size_t kMaxSteps = std::size_t{1} << 21;
// A filter of very high Q rings for so many turns that the steps are made
// longer instead: its figures then lose precision, not their existence.
constexpr double kPlannedSteps = kMaxSteps / 4;
constexpr double kRiseDelays = 20;
constexpr int kBisections = 60;
constexpr int kDelayGrid = 64;
constexpr double kSpanOverSettle = 1.5, kLeastPeriods = 10;
// A low-pass whole's delay at a thousandth of its corner is its delay at DC to 1e-6.
constexpr double kDelayBelowCorner = 1e-3;

struct Sample {
    double y, slope;
};

// The cubic through two samples `h` apart, their values and slopes, at
// s in [0, 1]: y = c0 + c1 s + c2 s^2 + c3 s^3.
struct Cubic {
    double c0, c1, c2, c3;

    Cubic(const Sample &a, const Sample &b, double h)
        : c0(a.y)
        , c1(h * a.slope)
        , c2(3 * (b.y - a.y) - h * (2 * a.slope + b.slope))
        , c3(2 * (a.y - b.y) + h * (a.slope + b.slope))
    {}
    double operator()(double s) const { return c0 + s * (c1 + s * (c2 + s * c3)); }

    // Where |y| is largest on [0, 1].
    double largestAt() const
    {
        double best = 0;
        const auto consider = [&](double s) {
            if (s >= 0 && s <= 1 && std::abs((*this)(s)) > std::abs((*this)(best)))
                best = s;
        };
        consider(1);
        // y' = c1 + 2 c2 s + 3 c3 s^2.
        const double a = 3 * c3, b = 2 * c2, c = c1;
        if (a == 0) {
            if (b != 0)
                consider(-c / b);
            return best;
        }
        const double discriminant = b * b - 4 * a * c;
        if (discriminant >= 0) {
            const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
            consider(q / a);
            if (q != 0)
                consider(c / q);
        }
        return best;
    }
};

// The cubic where the steps resolve the fastest turn; across steps longer
// than that it would overshoot, and the chord is all that is known.
Cubic between(const Sample &a, const Sample &b, double h, bool resolved)
{
    if (resolved)
        return Cubic(a, b, h);
    const double chord = (b.y - a.y) / h;
    return Cubic({a.y, chord}, {b.y, chord}, h);
}

// Whether no cubic through the two samples, nor their chord, reaches
// `level`: the Hermite basis bounds it by the larger value and 4/27 of each
// slope's step. Most of a settled tail is passed over so, without solving.
bool belowAll(const Sample &a, const Sample &b, double h, double level)
{
    return std::max(std::abs(a.y), std::abs(b.y)) + 4.0 / 27 * h * (std::abs(a.slope) + std::abs(b.slope)) < level;
}

// Bisects [inside, outside] for where `above` turns false.
template <class Above>
double boundary(const Above &above, double inside, double outside)
{
    for (int i = 0; i < kBisections; ++i) {
        const double middle = (inside + outside) / 2;
        (above(middle) ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
}

// kStepsPerTurn of the fastest rate, unless the slowest mode's time to
// settle would take more than kPlannedSteps of them.
double stepFor(const detail::PoleSpan &span, double fastest)
{
    const double settling = (std::log(1 / kSettleLevel) + kQuietTimeConstants) / span.slowestDecay;
    return std::max(kTwoPi / (kStepsPerTurn * fastest), settling / kPlannedSteps);
}

// In the system's time unit: the last time the step response is 1 % of its
// largest value away from where it ends (0 but for a low-pass whole's DC gain).
double settleTime(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double reference)
{
    const double final = wholeResponse(stages) == Response::LowPass ? cascadeTransfer(stages, opamp, 0).real() : 0;
    const detail::PoleSpan span = detail::poleSpan(stages, opamp, reference);
    const double quiet = kQuietTimeConstants / span.slowestDecay;
    const double h = stepFor(span, span.fastest);
    Stepper stepper(cascadeSystem(stages, opamp, reference, Source::Step), h);
    std::vector<Sample> samples;
    // The slowest mode's settling and quiet stretch: about as many steps as are taken.
    const double expected = ((std::log(1 / kSettleLevel) + kQuietTimeConstants) / span.slowestDecay + quiet) / h;
    // Not a number when the op-amp's figures left the double range: nothing reserved.
    const double reserved = std::min(expected + 1, static_cast<double>(kMaxSteps));
    samples.reserve(reserved > 0 ? static_cast<std::size_t>(reserved) : 0);
    double peak = 0;
    std::size_t lastAbove = 0, top = 0;
    for (std::size_t k = 0; k < kMaxSteps; ++k, stepper.advance()) {
        double y, slope;
        stepper.read(y, slope);
        samples.push_back({y - final, slope});
        const double magnitude = std::abs(y);
        if (magnitude > peak)
            peak = magnitude, top = k;
        if (std::abs(samples.back().y) >= kSettleLevel * peak)
            lastAbove = k;
        else if (static_cast<double>(k - lastAbove) * h >= quiet)
            break;
    }
    // The peak between samples, then the last stretch that reaches 1 % of it.
    const bool resolved = h <= kTwoPi / (kStepsPerTurn * span.fastest);
    for (std::size_t i = top > 0 ? top - 1 : 0; i <= top && i + 1 < samples.size(); ++i) {
        const Sample a{samples[i].y + final, samples[i].slope}, b{samples[i + 1].y + final, samples[i + 1].slope};
        const Cubic cubic = between(a, b, h, resolved);
        peak = std::max(peak, std::abs(cubic(cubic.largestAt())));
    }
    const double level = kSettleLevel * peak;
    for (std::size_t i = samples.size() - 1; i-- > 0;) {
        if (belowAll(samples[i], samples[i + 1], h, level))
            continue;
        const Cubic cubic = between(samples[i], samples[i + 1], h, resolved);
        const double largest = cubic.largestAt();
        if (std::abs(cubic(largest)) < level)
            continue;
        const double s = boundary([&](double x) { return std::abs(cubic(x)) >= level; }, largest, 1);
        return (static_cast<double>(i) + s) * h;
    }
    return 0;
}

// The envelope |response to e^(j w t)| from the responses to the cosine and
// the sine, each step read between its samples.
double burstRiseTime(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double reference, double fm,
                     double finalLevel, double delay)
{
    const detail::PoleSpan span = detail::poleSpan(stages, opamp, reference);
    // The envelope comes up within a few group delays; a low Q's slow mode,
    // which takes long to settle, hardly shows in it.
    const double fine = kTwoPi / (kStepsPerTurn * std::max(span.fastest, fm / reference));
    const double h = std::max(fine, kRiseDelays * delay / kPlannedSteps);
    // The cosine and the sine are one system from two states.
    Stepper cosine(cascadeSystem(stages, opamp, reference, Source::Cosine, fm), h);
    Stepper sine(cosine, cascadeSystem(stages, opamp, reference, Source::Sine, fm).initial);
    const double level = kRiseLevel * finalLevel;
    Sample cosineBefore{}, sineBefore{};
    for (std::size_t k = 0; k < kMaxSteps; ++k, cosine.advance(), sine.advance()) {
        Sample c, s;
        cosine.read(c.y, c.slope);
        sine.read(s.y, s.slope);
        if (c.y * c.y + s.y * s.y >= level * level) {
            if (k == 0)
                return 0;
            const Cubic re = between(cosineBefore, c, h, h <= fine), im = between(sineBefore, s, h, h <= fine);
            const double at = boundary([&](double x) { return std::hypot(re(x), im(x)) < level; }, 0, 1);
            return (static_cast<double>(k - 1) + at) * h;
        }
        cosineBefore = c, sineBefore = s;
    }
    return NAN;
}

// Largest minus smallest over [low, high] Hz: a grid in ln f, each inner
// extreme refined by golden section.
double delayVariation(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double low, double high)
{
    const auto delay = [&](double x) { return groupDelay(stages, opamp, std::exp(x)); };
    const double a = std::log(low), b = std::log(high);
    std::vector<double> x(kDelayGrid + 1), values(kDelayGrid + 1);
    for (int i = 0; i <= kDelayGrid; ++i) {
        x[i] = a + (b - a) * i / kDelayGrid;
        values[i] = delay(x[i]);
    }
    double largest = *std::ranges::max_element(values), smallest = *std::ranges::min_element(values);
    for (int i = 1; i < kDelayGrid; ++i) {
        if (values[i] >= values[i - 1] && values[i] >= values[i + 1])
            largest = std::max(largest, detail::analysis::golden(delay, x[i - 1], x[i + 1], 1).second);
        if (values[i] <= values[i - 1] && values[i] <= values[i + 1])
            smallest = std::min(smallest, detail::analysis::golden(delay, x[i - 1], x[i + 1], -1).second);
    }
    return largest - smallest;
}

}  // namespace

TimeFigures timeFigures(std::span<const Section> stages, const std::optional<OpAmp> &opamp)
{
    const BuiltBand band = builtBand(stages, opamp);
    const double reference = detail::referenceFrequency(stages);
    const double unit = kTwoPi * reference;  // the system's time unit is 1 / unit s
    const double atFm = std::abs(cascadeTransfer(stages, opamp, band.fm));
    TimeFigures figures{band.fm, 0, 0, 0, 0, 0};
    if (wholeResponse(stages) == Response::BandPass)
        figures.leastSpan = kLeastPeriods / band.fm;
    figures.settle = settleTime(stages, opamp, reference) / unit;
    figures.groupDelay = groupDelay(stages, opamp, band.fm);
    figures.burstRise = burstRiseTime(stages, opamp, reference, band.fm, atFm, figures.groupDelay * unit) / unit;
    figures.groupDelayVariation =
        delayVariation(stages, opamp, band.fl > 0 ? band.fl : kDelayBelowCorner * band.fh, band.fh);
    return figures;
}

double TimeGrid::operator[](int i) const
{
    return i == m_points - 1 ? m_to : m_to * (i / static_cast<double>(m_points - 1));
}

bool TimeGrid::rises() const
{
    for (int i = 1; i < m_points; ++i)
        if (!((*this)[i - 1] < (*this)[i]))
            return false;
    return true;
}

void timeEach(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double fm, double to, int points,
              const std::function<void(const TimePoint &)> &row)
{
    const double reference = detail::referenceFrequency(stages);
    const double h = kTwoPi * reference * to / (points - 1);
    Stepper step(cascadeSystem(stages, opamp, reference, Source::Step), h);
    Stepper burst(cascadeSystem(stages, opamp, reference, Source::Sine, fm), h);
    const TimeGrid grid(to, points);
    for (int i = 0; i < points; ++i, step.advance(), burst.advance())
        row({grid[i], step.output(), burst.output()});
}

TimeCurves timeCurves(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double fm, double to,
                      int points)
{
    TimeCurves curves;
    for (auto *curve : {&curves.time, &curves.step, &curves.burst})
        curve->reserve(static_cast<std::size_t>(std::max(points, 0)));
    timeEach(stages, opamp, fm, to, points, [&](const TimePoint &p) {
        curves.time.push_back(p.time);
        curves.step.push_back(p.step);
        curves.burst.push_back(p.burst);
    });
    return curves;
}

double defaultTimeSpan(const TimeFigures &figures)
{
    return std::max(kSpanOverSettle * figures.settle, figures.leastSpan);
}

double groupDelay(std::span<const Section> stages, const std::optional<OpAmp> &opamp, double frequency)
{
    Wide sum = 0;
    for (const Section &s : stages)
        sum += modelOf(s).groupDelay(s, opamp, frequency);
    return static_cast<double>(sum);
}

std::vector<double> groupDelays(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                const std::vector<double> &frequencies)
{
    std::vector<double> delays;
    delays.reserve(frequencies.size());
    for (double f : frequencies)
        delays.push_back(groupDelay(stages, opamp, f));
    return delays;
}

TimeResponse timeResponse(std::span<const Section> stages, const TimeOptions &options)
{
    TimeResponse response;
    response.figures = timeFigures(stages, options.opamp);
    const double to = options.to.value_or(defaultTimeSpan(response.figures));
    response.curves = timeCurves(stages, options.opamp, response.figures.fm, to, options.points);
    response.delayFrequencies = sweepFrequencies(options.sweep.value_or(defaultSweep(stages)));
    response.delays = groupDelays(stages, options.opamp, response.delayFrequencies);
    return response;
}

}  // namespace zentavo::circuit
