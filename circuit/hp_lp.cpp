// The high-pass + low-pass design: corners by bisection on the whole's
// normalised response, then gains and capacitors section by section.
#include "circuit/hp_lp.h"

#include "circuit/last_call.h"

#include "circuit/part_limits.h"
#include "circuit/pass_section.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <functional>
#include <numbers>
#include <optional>
#include <utility>

namespace zentavo::circuit {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// |1 + a1 j w - b1 w^2|^-2: one factor of the low-pass side at w.
double factorPower(Factor f, double w)
{
    const double re = 1 - f.b1 * w * w, im = f.a1 * w;
    return 1 / (re * re + im * im);
}

// The whole with unit section gains, sqrt(fl fh) at x = 0 and the corners
// at ln r and -ln r: the high-pass side at w is the low-pass side at 1 / w.
struct NormalisedPower {
    const std::vector<Factor> *factors;
    double r;

    double operator()(double x) const
    {
        const double w = std::exp(x);
        double p = 1;
        for (Factor f : *factors)
            p *= factorPower(f, 1 / (w * r)) * factorPower(f, w / r);
        return p;
    }
};

// A response's |H|^2 over x = ln f on a grid fine enough for every ripple
// of an order-5 prototype; peaks and crossings are refined on the function.
class Response {
public:
    Response(NormalisedPower power, double low, double high)
        : m_power(power)
    {
        // Far inside a band wider than any filter is built for, both sides
        // are flat: there the grid keeps only the centre, so that such a band
        // is refused at once instead of after millions of points.
        if (high - low > 2 * kFlatBeyond) {
            sample(low, low + kSideReach);
            m_x.push_back((low + high) / 2);
            m_values.push_back(m_power(m_x.back()));
            sample(high - kSideReach, high);
        } else {
            sample(low, high);
        }
        // Every local maximum is refined: ripple peaks differ by little.
        m_peak = *std::ranges::max_element(m_values);
        for (std::size_t i = 1; i + 1 < m_values.size(); ++i)
            if (m_values[i] >= m_values[i - 1] && m_values[i] >= m_values[i + 1])
                m_peak = std::max(m_peak, refinedMaximum(m_x[i - 1], m_x[i + 1]));
    }

    double peak() const { return m_peak; }

    // The lowest and highest x where |H|^2 reaches ratio times the peak; NaN
    // when the grid does not reach below it on that side.
    double lowest(double ratio) const
    {
        const double level = ratio * m_peak;
        const auto first = std::ranges::find_if(m_values, [level](double v) { return v >= level; });
        const auto i = static_cast<std::size_t>(first - m_values.begin());
        return i == 0 || i == m_values.size() ? NAN : crossing(m_x[i - 1], m_x[i], level);
    }

    double highest(double ratio) const
    {
        const double level = ratio * m_peak;
        std::size_t i = m_values.size();
        while (i > 0 && m_values[i - 1] < level)
            --i;
        return i == 0 || i == m_values.size() ? NAN : crossing(m_x[i], m_x[i - 1], level);
    }

private:
    static constexpr double kStep = 0.004;
    static constexpr double kFlatBeyond = 50;  // ln f: bands over e^100 wide
    static constexpr double kSideReach = 30;   // each side's corner and ripple, and far beyond

    void sample(double from, double to)
    {
        const int n = static_cast<int>(std::ceil((to - from) / kStep)) + 1;
        m_x.reserve(m_x.size() + static_cast<std::size_t>(n));
        m_values.reserve(m_values.size() + static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            m_x.push_back(from + (to - from) * i / (n - 1));
            m_values.push_back(m_power(m_x.back()));
        }
    }

    // Golden section; the value is what matters, and it is flat at the top.
    double refinedMaximum(double a, double b) const
    {
        const double g = (std::sqrt(5.0) - 1) / 2;
        double c = b - g * (b - a), d = a + g * (b - a), fc = m_power(c), fd = m_power(d);
        for (int step = 0; step < 60; ++step) {
            if (fc > fd)
                b = d, d = c, fd = fc, c = b - g * (b - a), fc = m_power(c);
            else
                a = c, c = d, fc = fd, d = a + g * (b - a), fd = m_power(d);
        }
        return std::max(fc, fd);
    }

    // Bisection between `below` (under the level) and `above` (at or over it).
    double crossing(double below, double above, double level) const
    {
        for (int step = 0; step < 200; ++step) {
            const double middle = (below + above) / 2;
            if (middle == below || middle == above)
                break;
            (m_power(middle) >= level ? above : below) = middle;
        }
        return (below + above) / 2;
    }

    NormalisedPower m_power;
    std::vector<double> m_x, m_values;
    double m_peak = 0;
};

// The corners at -t and t.
Response normalisedResponse(const std::vector<Factor> &factors, double t)
{
    constexpr double kMargin = 7;  // beyond the corners, in ln f: over 60 dB down
    return {{&factors, std::exp(t)}, -t - kMargin, t + kMargin};
}

// ln of the upper edge over sqrt(fl fh) for corners at -t and t.
double upperEdge(const std::vector<Factor> &factors, double t, double edgePower)
{
    return normalisedResponse(factors, t).highest(edgePower);
}

// The spread where the band is narrowest. 0 but for a large ripple: there
// the sides' ripple peaks, meeting near the centre, lift the whole's peak and
// with it the edge level, so moving the corners apart first narrows the band.
double narrowestSpread(const std::vector<Factor> &factors, double edgePower)
{
    constexpr double kStep = 0.01;
    double t = 0, edge = upperEdge(factors, t, edgePower);
    for (double next = upperEdge(factors, t + kStep, edgePower); next < edge;
         next = upperEdge(factors, t + kStep, edgePower))
        t += kStep, edge = next;
    if (t == 0)
        return 0;
    double a = t - kStep, b = t + kStep;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int step = 0; step < 60; ++step) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (upperEdge(factors, c, edgePower) < upperEdge(factors, d, edgePower))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

// The spread beyond `narrowest` putting the upper edge at `half` (= ln(fh /
// fl) / 2); the edge grows with the spread there.
double solveSpread(const std::vector<Factor> &factors, double half, double edgePower, double narrowest)
{
    double low = narrowest, high = std::max(half, narrowest) + 1;
    while (upperEdge(factors, high, edgePower) < half)
        low = high, high += 1;
    for (int step = 0; step < 200; ++step) {
        const double middle = (low + high) / 2;
        if (middle == low || middle == high)
            break;
        (upperEdge(factors, middle, edgePower) < half ? low : high) = middle;
    }
    return (low + high) / 2;
}

// Each spread takes some ten thousand evaluations per bisection step, and
// depends on the shape and FH / FL alone: a keystroke in the gain or C finds
// the last one solved.
struct NarrowestKey {
    std::vector<Factor> factors;
    double edgePower;
    friend bool operator==(const NarrowestKey &, const NarrowestKey &) = default;
};

struct NarrowestSpread {
    double spread, edge;
};

const NarrowestSpread &narrowestOf(const std::vector<Factor> &factors, double edgePower)
{
    return detail::keptFromLastCall<NarrowestKey, NarrowestSpread>({factors, edgePower}, [&] {
        const double spread = narrowestSpread(factors, edgePower);
        return NarrowestSpread{spread, upperEdge(factors, spread, edgePower)};
    });
}

struct SpreadKey {
    std::vector<Factor> factors;
    double half, edgePower, narrowest;
    friend bool operator==(const SpreadKey &, const SpreadKey &) = default;
};

double solvedSpread(const std::vector<Factor> &factors, double half, double edgePower, double narrowest)
{
    return detail::keptFromLastCall<SpreadKey, double>(
        {factors, half, edgePower, narrowest}, [&] { return solveSpread(factors, half, edgePower, narrowest); });
}

// Fewest parts outside part_limits.h, then resistors nearest 10 kohm.
struct SectionScore {
    int unbuyable;
    double spread;  // worst |log10(R / 10 kohm)|
    friend auto operator<=>(const SectionScore &, const SectionScore &) = default;
};

bool buyable(double value, PartKind kind)
{
    return kind == PartKind::Resistor ? value >= kMinResistor && value <= kMaxResistor
                                      : value >= kMinCapacitor && value <= kMaxCapacitor;
}

SectionScore scoreOf(const Section &section)
{
    SectionScore score{0, 0};
    const std::span<const PartInfo> parts = modelOf(section).parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const double value = section.values[i];
        const bool resistor = parts[i].type == PartType::Resistor;
        score.unbuyable += buyable(value, resistor ? PartKind::Resistor : PartKind::Capacitor) ? 0 : 1;
        if (resistor)
            score.spread = std::isnan(value) ? INFINITY : std::max(score.spread, std::abs(std::log10(value / 1e4)));
    }
    return score;
}

bool resistorsBuyable(const Section &section)
{
    return buyable(section["R1"], PartKind::Resistor) && buyable(section["R2"], PartKind::Resistor);
}

double nearestInRatio(std::span<const double> values, double x)
{
    return *std::ranges::min_element(values, {}, [x](double v) { return std::abs(std::log(v / x)); });
}

// The least standard value at or above x.
double standardAtLeast(Series series, double x)
{
    for (double v : candidates(series, x))
        if (v >= x)
            return v;
    return NAN;
}

// Among the buyable C2, the one nearest c / k that keeps R1 and R2 buyable;
// the nearest of all when none does.
Section highPassSection(Factor f, double wc, double c, double k, std::span<const double> capacitors)
{
    std::vector<double> fitting;
    for (double c2 : capacitors)
        if (resistorsBuyable(mfbHighPass(f, wc, c, c2)))
            fitting.push_back(c2);
    return mfbHighPass(f, wc, c, nearestInRatio(fitting.empty() ? capacitors : fitting, c / k));
}

Section bestOf(std::span<const double> capacitors, const std::function<Section(double)> &sectionFor)
{
    Section best = sectionFor(capacitors.front());
    for (double c1 : capacitors.subspan(1)) {
        const Section s = sectionFor(c1);
        if (scoreOf(s) < scoreOf(best))
            best = s;
    }
    return best;
}

Section lowPassSection(Factor f, double wc, double k, Series series, std::span<const double> capacitors)
{
    if (f.b1 == 0)
        return bestOf(capacitors, [&](double c1) { return firstOrderLowPass(f, wc, k, c1); });
    return bestOf(capacitors, [&](double c1) {
        return mfbLowPass(f, wc, k, c1, standardAtLeast(series, mfbLowPassMinC2(f, k, c1)));
    });
}

struct GainRange {
    double low = 0, high = INFINITY;
};

// `total` shared geometrically, each share held within its range; when
// every share is held, what is left goes to all alike.
std::vector<double> spreadGain(double total, std::span<const GainRange> ranges)
{
    const std::size_t n = ranges.size();
    std::vector<double> gains(n, 0);
    std::vector<bool> held(n, false);
    for (bool changed = true; changed;) {
        changed = false;
        double left = total;
        std::size_t free = 0;
        for (std::size_t i = 0; i < n; ++i)
            held[i] ? left /= gains[i] : ++free;
        if (free == 0) {
            for (double &g : gains)
                g *= std::pow(left, 1.0 / static_cast<double>(n));
            break;
        }
        const double share = std::pow(left, 1.0 / static_cast<double>(free));
        for (std::size_t i = 0; i < n; ++i) {
            if (held[i])
                continue;
            gains[i] = std::clamp(share, ranges[i].low, ranges[i].high);
            if (gains[i] != share)
                held[i] = true, changed = true;
        }
    }
    return gains;
}

bool validRequest(const CascadeRequest &r)
{
    const bool band = r.fl > 0 && r.fh > r.fl && std::isfinite(r.fh);
    return isValid(r.prototype) && band && std::abs(r.gain) > 0 && std::isfinite(r.gain) && r.c > 0
           && std::isfinite(r.c);
}

}  // namespace

std::vector<Factor> prototypeFactors(const Prototype &prototype)
{
    std::vector<Factor> factors;
    for (Complex p : prototypePoles(prototype)) {
        if (p.imag() == 0)
            factors.push_back({-1 / p.real(), 0});
        else if (p.imag() > 0)
            factors.push_back({-2 * p.real() / std::norm(p), 1 / std::norm(p)});
    }
    std::ranges::sort(factors, {}, [](Factor f) { return f.b1 == 0 ? -1.0 : std::sqrt(f.b1) / f.a1; });
    return factors;
}

std::vector<double> standardCapacitors(Series series)
{
    std::vector<double> values;
    for (int exponent = -10; exponent <= -6; ++exponent)
        for (double m : decadeValues(series)) {
            const double v = std::round(m * 100) * std::pow(10.0, exponent - 2);
            if (v <= kMaxCapacitor * (1 + 1e-9))
                values.push_back(v);
        }
    return values;
}

double narrowestRatio(const Prototype &prototype)
{
    const std::vector<Factor> factors = prototypeFactors(prototype);
    if (factors.empty())
        return NAN;
    return std::exp(2 * narrowestOf(factors, std::pow(edgeLevel(prototype), 2)).edge);
}

CascadeDesign designHighPassLowPass(const CascadeRequest &request)
{
    CascadeDesign design;
    design.request = request;
    if (!validRequest(request)) {
        design.error = DesignError::InvalidInput;
        return design;
    }
    const std::vector<Factor> factors = prototypeFactors(request.prototype);
    const double edgePower = std::pow(edgeLevel(request.prototype), 2);
    const double half = std::log(request.fh / request.fl) / 2;
    const NarrowestSpread narrowest = narrowestOf(factors, edgePower);
    design.minRatio = std::exp(2 * narrowest.edge);
    if (half < narrowest.edge) {
        design.error = DesignError::BandTooNarrow;
        return design;
    }
    const double t = solvedSpread(factors, half, edgePower, narrowest.spread);
    const double fm = std::sqrt(request.fl * request.fh);
    design.lowCorner = fm / std::exp(t), design.highCorner = fm * std::exp(t);
    const double wl = 2 * kPi * design.lowCorner, wh = 2 * kPi * design.highCorner;

    const std::vector<double> capacitors = standardCapacitors(request.capacitors);
    const double total = std::abs(request.gain) / std::sqrt(normalisedResponse(factors, t).peak());
    const std::size_t sectionCount = 2 * factors.size();
    const double each = std::pow(total, 1.0 / static_cast<double>(sectionCount));

    // The high-pass MFB sections first: their gains come in standard steps.
    std::vector<Section> highPass(factors.size());
    double left = total;
    for (std::size_t i = 0; i < factors.size(); ++i)
        if (factors[i].b1 != 0) {
            highPass[i] = highPassSection(factors[i], wl, request.c, each, capacitors);
            left /= idealFigures(highPass[i]).g;
        }

    // The rest: a first-order high-pass (odd N, index 0), then the low-pass side.
    const bool odd = factors.front().b1 == 0;
    std::vector<GainRange> ranges;
    if (odd) {
        const double r1 = firstOrderHighPass(factors.front(), wl, 1, request.c)["R1"];
        ranges.push_back({kMinResistor / r1, kMaxResistor / r1});
    }
    for (Factor f : factors)
        ranges.push_back(f.b1 == 0 ? GainRange{}
                                   : GainRange{0, (kMaxCapacitor / kMinCapacitor) * f.a1 * f.a1 / (4 * f.b1) - 1});
    const std::vector<double> gains = spreadGain(left, ranges);
    std::size_t next = 0;
    if (odd)
        highPass.front() = firstOrderHighPass(factors.front(), wl, gains[next++], request.c);
    design.parts = highPass;
    for (Factor f : factors)
        design.parts.push_back(lowPassSection(f, wh, gains[next++], request.capacitors, capacitors));
    for (const Section &s : design.parts) {
        const Figures f = idealFigures(s);
        design.stages.push_back({f.f0, f.q, f.g});
    }
    design.sign = design.parts.size() % 2 == 0 ? 1 : -1;
    return design;
}

}  // namespace zentavo::circuit
