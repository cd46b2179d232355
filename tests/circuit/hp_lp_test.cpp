// The hp-lp design: edges and gain against a fine sampling of the built
// sections, the narrowest band, the slopes, and the parts of real jobs.
#include "circuit/hp_lp.h"
#include "circuit/part_limits.h"
#include "circuit/section_kind.h"
#include "tests/circuit/case_table.h"
#include "tests/support/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace hp_lp_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;
using Complex = std::complex<double>;

// Designs high-pass low-pass cascades from tables of shapes, bands and jobs, and checks them
// against responses sampled here rather than against the program's own figures alone. Most tests
// build a design with hpLp, then either scan its sections with measure() or evaluate
// cascadeTransfer at chosen frequencies, with an ideal op-amp throughout. Others look at the parts
// themselves: their order, their limits and their standard values. The last ones cover refused
// requests and designEitherForm, which must agree with a direct designCascade call. The tests
// share no state, so they can run in any order.
CascadeDesign hpLp(const Prototype &p, double fl, double fh, double gain, double c)
{
    return designCascade({p, fl, fh, gain, c, Topology::HighPassLowPass});
}

bool isLowPass(SectionKind kind)
{
    return modelOf(kind).response == Response::LowPass;
}

// The test's own look at a response: |H| sampled every 0.002 in ln f,
// each local maximum refined by ternary search, edges by bisection.
struct Measured {
    // Edges in Hz and the peak |H|; g carries no sign, so a requested gain is compared by its
    // absolute value.
    double fl, fh, g;
};

// level is a fraction of the peak, and fl and fh only place the window, two decades beyond each.
// The response must have fallen below level * peak at both ends of that window, because the
// bisections start from the samples just outside the band, first - 1 and last + 1.
Measured measure(const std::vector<Section> &sections, double level, double fl, double fh)
{
    auto magnitude = [&sections](double x) { return std::abs(cascadeTransfer(sections, std::nullopt, std::exp(x))); };
    std::vector<double> x, v;
    for (double at = std::log(fl / 100); at < std::log(fh * 100); at += 0.002) {
        x.push_back(at);
        v.push_back(magnitude(at));
    }
    double peak = 0;
    // The end samples are left out since a maximum needs a neighbour on each side to bracket it.
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        // Equal neighbours pass, so a flat top or a peak midway between two samples is still
        // refined.
        if (v[i] < v[i - 1] || v[i] < v[i + 1])
            continue;
        double a = x[i - 1], b = x[i + 1];
        // Each step keeps two thirds of the bracket. From 0.004 wide, 100 steps would leave about
        // 1e-20, so the bracket shrinks to the resolution of a double well before the end.
        for (int step = 0; step < 100; ++step) {
            const double c = a + (b - a) / 3, d = b - (b - a) / 3;
            (magnitude(c) < magnitude(d) ? a : b) = magnitude(c) < magnitude(d) ? c : d;
        }
        // A rippled passband has several maxima; the edges are relative to the highest, so it must
        // be known before any crossing is sought.
        peak = std::max(peak, magnitude((a + b) / 2));
    }
    // Taking the outermost samples keeps a dip between two passband maxima from being read as an
    // edge.
    const auto [first, last] = zentavo::test::outermostAtOrAbove(v, level * peak);
    return {zentavo::test::lnCrossing(magnitude, x[first - 1], x[first], level * peak),
            zentavo::test::lnCrossing(magnitude, x[last + 1], x[last], level * peak), peak};
}

// Counts the parts outside the purchasable range, whose limits themselves are allowed. A NaN value
// fails both comparisons and so is counted too.
int unbuyable(const Section &s)
{
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double v = s.values[i];
        const bool resistor = modelOf(s).parts[i].type == PartType::Resistor;
        count +=
            v >= (resistor ? kMinResistor : kMinCapacitor) && v <= (resistor ? kMaxResistor : kMaxCapacitor) ? 0 : 1;
    }
    return count;
}

// Gives a name made of letters and digits only, as googletest requires of parameter names. The
// ripple therefore appears in hundredths of a decibel: order 3 with 0.5 dB becomes Chebyshev3R50.
std::string prototypeName(const Prototype &p)
{
    // Indexed by the enum's numeric value, so the names must stand in the order of Family's
    // enumerators.
    static const char *const kFamilies[] = {"Butterworth", "Bessel", "Chebyshev"};
    std::string name = kFamilies[static_cast<int>(p.family)] + std::to_string(p.order);
    if (p.family == Family::Chebyshev)
        name += "R" + std::to_string(static_cast<int>(std::lround(p.rippleDb * 100)));
    return name;
}

// Six shapes for each order, both end orders included: one Butterworth, one Bessel and four
// Chebyshev ripples from nearly flat to 3 dB.
std::vector<Prototype> everyShape()
{
    std::vector<Prototype> shapes;
    for (int n = kMinOrder; n <= kMaxOrder; ++n) {
        shapes.push_back({Family::Butterworth, n});
        shapes.push_back({Family::Bessel, n});
        for (double ripple : {0.01, 0.5, 1.0, 3.0})
            shapes.push_back({Family::Chebyshev, n, ripple});
    }
    return shapes;
}

// ------------------------------------------------------ edges and gain land

enum class Band { Voice, AudioInverted, NearOctave, Narrowest };

struct LandingCase {
    std::string name;
    Prototype prototype;
    Band band;
};

struct Landing {
    double fl, fh, gain;
};

// Every shape on a wide band; on an octave where the form reaches one, else
// just above its narrowest band; and at that narrowest band's very edge. The
// narrowest band is a search: each case makes it in its own process, not every
// process for all of them when the table is registered.
Landing landingOf(const LandingCase &c)
{
    switch (c.band) {
    case Band::Voice: return {300, 3400, 10};
    // The negative gain asks only for its magnitude here: the sign of the result follows from the
    // number of stages, as the centre test checks.
    case Band::AudioInverted: return {20, 20e3, -1};
    // Butterworth 2 has a narrowest ratio of 2.414, so it gets 1.05 times that, 2.535, and fh =
    // 2535 Hz. Butterworth 4 reaches 1.554, where 1.05 times is still below 2, so it gets the full
    // octave.
    case Band::NearOctave: return {1000, 1000 * std::max(2.0, 1.05 * narrowestRatio(c.prototype)), 0.5};
    // The margin of 1e-6 keeps the request on the side where a design exists, while still pressing
    // the search at its limit.
    case Band::Narrowest: return {50, 50 * narrowestRatio(c.prototype) * (1 + 1e-6), 3};
    }
    return {};
}

std::vector<LandingCase> landingCases()
{
    static const std::pair<Band, const char *> kBands[] = {
        {Band::Voice, "Voice"},
        {Band::AudioInverted, "AudioInverted"},
        {Band::NearOctave, "NearOctave"},
        {Band::Narrowest, "Narrowest"},
    };
    std::vector<LandingCase> cases;
    for (const Prototype &p : everyShape())
        for (const auto &[band, name] : kBands)
            cases.push_back({prototypeName(p) + name, p, band});
    return cases;
}

class LandingTest : public testing::TestWithParam<LandingCase> {};

// The scan is compared with the request first, then the program's realisedCascade with the scan. A
// mistake common to the design and its own figures would thus still show in the first comparison.
TEST_P(LandingTest, EdgesAndPeakLandOnTheRequest)
{
    const LandingCase &c = GetParam();
    const auto [fl, fh, gain] = landingOf(c);
    const CascadeDesign design = hpLp(c.prototype, fl, fh, gain, 10e-9);
    ASSERT_TRUE(design.exists());
    const Measured m = measure(design.parts, edgeLevel(c.prototype), fl, fh);
    EXPECT_LT(std::abs(m.fl / fl - 1), 1e-9) << m.fl;
    EXPECT_LT(std::abs(m.fh / fh - 1), 1e-9) << m.fh;
    EXPECT_LT(std::abs(m.g / std::abs(gain) - 1), 1e-9) << m.g;
    const CascadeFigures own = realisedCascade(design.parts, c.prototype);
    EXPECT_LT(std::abs(own.fl / m.fl - 1), 1e-9);
    EXPECT_LT(std::abs(own.fh / m.fh - 1), 1e-9);
    EXPECT_LT(std::abs(own.g / m.g - 1), 1e-9);
}

TEST_P(LandingTest, CentreIsRealWithTheDesignsSign)
{
    // Both sides' |H| mirror each other about sqrt(fl fh), where their
    // phases cancel: the whole is real there.
    const LandingCase &c = GetParam();
    const auto [fl, fh, gain] = landingOf(c);
    const CascadeDesign design = hpLp(c.prototype, fl, fh, gain, 10e-9);
    ASSERT_TRUE(design.exists());
    const Complex h = cascadeTransfer(design.parts, std::nullopt, std::sqrt(fl * fh));
    // The imaginary part is judged relative to |h|, so one bound serves gains from 0.5 to 10.
    EXPECT_LT(std::abs(h.imag()), 1e-9 * std::abs(h));
    EXPECT_EQ(h.real() > 0 ? 1 : -1, design.sign);
    // An inverting stage flips the sign, so an even number of them gives +1. Order 3 has two
    // stages on each side, four in all, and is positive even where the request asked for a gain of
    // -1.
    EXPECT_EQ(design.sign, design.parts.size() % 2 == 0 ? 1 : -1);
}

TEST_P(LandingTest, HighPassSideThenLowPassSide)
{
    const LandingCase &c = GetParam();
    const auto [fl, fh, gain] = landingOf(c);
    const CascadeDesign design = hpLp(c.prototype, fl, fh, gain, 10e-9);
    const int n = c.prototype.order;
    // Rounding up makes room for the first-order stage of an odd order: order 5 needs one
    // first-order and two second-order sections on each side, three in all.
    const std::size_t perSide = static_cast<std::size_t>((n + 1) / 2);
    ASSERT_EQ(design.parts.size(), 2 * perSide);
    for (std::size_t i = 0; i < design.parts.size(); ++i) {
        // An odd order puts its first-order stage at the head of each side. With order 5 these are
        // stages 0 and 3.
        const bool firstOrder = n % 2 == 1 && i % perSide == 0;
        const SectionKind kind = design.parts[i].kind;
        EXPECT_EQ(isLowPass(kind), i >= perSide) << i;
        EXPECT_EQ(modelOf(kind).order == 1, firstOrder) << i;
        if (!isLowPass(kind)) {
            EXPECT_EQ(design.parts[i]["C1"], 10e-9) << "the high-pass side has the given C";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LandingTest, testing::ValuesIn(landingCases()), zentavo::test::caseName);

// ------------------------------------------------------ the narrowest band

struct NarrowestCase {
    const char *name;
    Prototype prototype;
};

const NarrowestCase kNarrowestCases[] = {
    {"Butterworth1", {Family::Butterworth, 1}},       {"Butterworth2", {Family::Butterworth, 2}},
    {"Butterworth5", {Family::Butterworth, 5}},       {"Bessel3", {Family::Bessel, 3}},
    {"Chebyshev2R001", {Family::Chebyshev, 2, 0.01}}, {"Chebyshev2R3", {Family::Chebyshev, 2, 3}},
    {"Chebyshev5R3", {Family::Chebyshev, 5, 3}},
};

class NarrowestTest : public testing::TestWithParam<NarrowestCase> {};

// The limit is read from a very wide request that succeeds, then tried a millionth to either side.
// It depends on the shape alone, so the refused design must report the same ratio although its
// band differs.
TEST_P(NarrowestTest, BelowItThereIsNoDesignAboveItThereIs)
{
    const Prototype &p = GetParam().prototype;
    const double ratio = hpLp(p, 1000, 1e6, 1, 10e-9).minRatio;
    ASSERT_GT(ratio, 1);
    const CascadeDesign below = hpLp(p, 100, 100 * ratio * (1 - 1e-6), 1, 10e-9);
    EXPECT_EQ(below.error, DesignError::BandTooNarrow);
    EXPECT_DOUBLE_EQ(below.minRatio, ratio);
    EXPECT_TRUE(hpLp(p, 100, 100 * ratio * (1 + 1e-6), 1, 10e-9).exists());
}

TEST_P(NarrowestTest, NoSpreadOfTheCornersGivesANarrowerBand)
{
    // The whole with unit gains, corners fm / r and fm r, from the designs'
    // own sections scaled: sampled over r.
    const Prototype &p = GetParam().prototype;
    const double ratio = hpLp(p, 1000, 1e6, 1, 10e-9).minRatio;
    const CascadeDesign wide = hpLp(p, 1000, 1e6, 1, 10e-9);
    const double fm = std::sqrt(wide.lowCorner * wide.highCorner);
    // At r = 1 both corners sit at fm; each step moves them 1 % further out, up to a factor of
    // just under 3 each way. The reported ratio has to be a lower bound over the whole walk.
    for (double r = 1; r < 3; r *= 1.01) {
        std::vector<Section> sections = wide.parts;
        // A low-pass section moves from highCorner to fm r and a high-pass one from lowCorner to
        // fm / r. Scaling all resistors of a section by one factor shifts its response along the
        // frequency axis without changing its shape or gain. A corner going from 1 MHz to 10 kHz,
        // for example, needs resistors 100 times as large.
        for (Section &s : sections) {
            // A corner scales as 1 / (R C): scale the resistors.
            const double scale = (isLowPass(s.kind) ? wide.highCorner / (fm * r) : wide.lowCorner * r / fm);
            for (std::size_t i = 0; i < s.size(); ++i)
                if (modelOf(s).parts[i].type == PartType::Resistor)
                    s.values[i] *= scale;
        }
        const Measured m = measure(sections, edgeLevel(p), fm / r, fm * r);
        // The slack covers the rounding of the scan and of the search, since near the best spread
        // the two ratios can agree closely.
        EXPECT_GE(m.fh / m.fl, ratio * (1 - 1e-7)) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, NarrowestTest, testing::ValuesIn(kNarrowestCases), zentavo::test::caseName);

TEST(NarrowestBandTest, ButterworthInClosedForm)
{
    // Corners together: |H|^2 = y / (1 + y)^2 with y = (f / fm)^(2N), half
    // its peak where y = 3 +- 2 sqrt 2.
    for (int n = kMinOrder; n <= kMaxOrder; ++n) {
        // The two roots multiply to 1, so their quotient is (3 + 2 sqrt 2)^2. Its 2N-th root is
        // the ratio of the edges, (3 + 2 sqrt 2)^(1/N): 5.828 for order 1 and 2.414 for order 2.
        const double ratio = hpLp({Family::Butterworth, n}, 1, 1e3, 1, 1e-6).minRatio;
        EXPECT_NEAR(ratio, std::pow(3 + 2 * std::sqrt(2.0), 1.0 / n), 1e-9) << n;
    }
}

// A band far wider than any filter is built for, where the search's grid skips
// the flat middle: the edges still land, read off the built transfer.
class FarApartTest : public testing::TestWithParam<Prototype> {};

TEST_P(FarApartTest, EdgesLandAtTheShapesLevel)
{
    const Prototype &p = GetParam();
    const double fl = 1, fh = 1e50, gain = 2;
    const CascadeDesign design = hpLp(p, fl, fh, gain, 10e-9);
    ASSERT_FALSE(design.parts.empty());
    const auto magnitude = [&](double f) { return std::abs(cascadeTransfer(design.parts, std::nullopt, f)); };
    // With the sides this far apart neither attenuates at the other's edge, so each edge is one
    // evaluation against the shape's level times the gain and needs no scan.
    EXPECT_NEAR(magnitude(fl) / (edgeLevel(p) * gain), 1, 1e-9);
    EXPECT_NEAR(magnitude(fh) / (edgeLevel(p) * gain), 1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FarApartTest,
                         testing::Values(Prototype{Family::Butterworth, 2}, Prototype{Family::Bessel, 3},
                                         Prototype{Family::Chebyshev, 5, 1.0}, Prototype{Family::Chebyshev, 4, 0.5}),
                         [](const auto &info) { return prototypeName(info.param); });

// ------------------------------------------------------ slopes far out

class SlopeTest : public testing::TestWithParam<Prototype> {};

TEST_P(SlopeTest, TwentyNDecibelsPerDecadeOnEachSide)
{
    const Prototype &p = GetParam();
    const CascadeDesign design = hpLp(p, 300, 3400, 10, 10e-9);
    ASSERT_TRUE(design.exists());
    auto db = [&](double f) { return 20 * std::log10(std::abs(cascadeTransfer(design.parts, std::nullopt, f))); };
    // The rise in dB over a 1 % step, divided by that step in decades, gives dB per decade.
    auto slope = [&](double f) { return (db(f * 1.01) - db(f)) / std::log10(1.01); };
    // Four decades outside the band, at 0.03 Hz and 34 MHz, the response has settled on its
    // asymptotes. Order 2 must then show +40 dB per decade below and -40 above; the ideal op-amp
    // adds no roll-off of its own.
    EXPECT_NEAR(slope(300.0 / 1e4), 20 * p.order, 1e-3);
    EXPECT_NEAR(slope(3400.0 * 1e4), -20 * p.order, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SlopeTest, testing::ValuesIn(everyShape()),
                         [](const auto &info) { return prototypeName(info.param); });

// ------------------------------------------------------ parts of real jobs

struct Job {
    const char *name;
    double fl, fh, c;  // C: the high-pass side's capacitor, which sets its resistors
};

// C as near 1 / (2 pi fl 30 kohm) as 10 nF or 100 nF come; seismic needs 1 uF.
const Job kJobs[] = {
    {"Voice", 300, 3400, 10e-9},     {"Audio", 20, 20e3, 100e-9}, {"Ecg", 0.5, 40, 100e-9},
    {"Eeg", 0.5, 70, 100e-9},        {"Emg", 20, 500, 100e-9},    {"Guitar", 80, 5000, 100e-9},
    {"Vibration", 10, 1000, 100e-9}, {"Seismic", 0.1, 10, 1e-6},
};

struct JobCase {
    std::string name;
    Job job;
    Prototype prototype;
    double gain;
};

// Eight jobs, four shapes and two gains make 64 cases. The gain is cut to an integer for the name,
// which loses nothing for 1 and 10.
std::vector<JobCase> jobCases()
{
    std::vector<JobCase> cases;
    for (const Job &job : kJobs)
        for (const Prototype &p : {Prototype{Family::Butterworth, 2}, Prototype{Family::Butterworth, 4},
                                   Prototype{Family::Bessel, 3}, Prototype{Family::Chebyshev, 3, 0.5}})
            for (double gain : {1.0, 10.0})
                cases.push_back(
                    {std::string(job.name) + prototypeName(p) + "Gain" + std::to_string(int(gain)), job, p, gain});
    return cases;
}

bool isStandard(Series series, double value)
{
    const std::vector<double> near = candidates(series, value);
    // Compared by ratio because a capacitor computed as a product of a mantissa and a power of ten
    // may differ from the table's value in its last bits.
    return std::ranges::any_of(near, [value](double v) { return std::abs(v / value - 1) < 1e-9; });
}

class JobTest : public testing::TestWithParam<JobCase> {};

TEST_P(JobTest, EveryPartCanBeBought)
{
    const JobCase &c = GetParam();
    const CascadeDesign design = hpLp(c.prototype, c.job.fl, c.job.fh, c.gain, c.job.c);
    ASSERT_TRUE(design.exists());
    for (std::size_t i = 0; i < design.parts.size(); ++i)
        for (const PartInfo &p : modelOf(design.parts[i]).parts) {
            const double v = design.parts[i][p.name];
            const bool resistor = p.type == PartType::Resistor;
            EXPECT_GE(v, resistor ? kMinResistor : kMinCapacitor) << i << " " << p.name;
            EXPECT_LE(v, resistor ? kMaxResistor : kMaxCapacitor) << i << " " << p.name;
            // Only capacitors must already be standard values. The design's resistors are the
            // exact ones that make the edges land, so they are held to the purchasable range
            // alone.
            if (!resistor) {
                EXPECT_TRUE(isStandard(Series::E6, v)) << i << " " << p.name << " " << v;
            }
        }
}

TEST_P(JobTest, LowPassSideResistorsLieWithinOneKiloOhmToOneHundred)
{
    // The program picks every capacitor there, so it can place them.
    const JobCase &c = GetParam();
    const CascadeDesign design = hpLp(c.prototype, c.job.fl, c.job.fh, c.gain, c.job.c);
    for (std::size_t i = 0; i < design.parts.size(); ++i)
        if (isLowPass(design.parts[i].kind))
            for (const PartInfo &p : modelOf(design.parts[i]).parts)
                if (p.type == PartType::Resistor) {
                    const double v = design.parts[i][p.name];
                    EXPECT_TRUE(v >= 1e3 && v <= 100e3) << i << " " << p.name << " " << v;
                }
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobTest, testing::ValuesIn(jobCases()), zentavo::test::caseName);

// A request by name: the limits' jobs, and the requests refused.
struct RequestCase {
    const char *name;
    CascadeRequest request;
};

// The first two repeat the 0.1 to 10 Hz band of the Seismic job with 100 nF in place of 1 uF. A
// tenth of the capacitance needs ten times the resistance, which is what carries R2 over the
// limit.
const RequestCase kLimitCases[] = {
    {"SeismicButterworth2", {{Family::Butterworth, 2}, 0.1, 10, 1, 100e-9, Topology::HighPassLowPass}},
    {"SeismicButterworth2Gain10", {{Family::Butterworth, 2}, 0.1, 10, 10, 100e-9, Topology::HighPassLowPass}},
    {"EcgChebyshev5", {{Family::Chebyshev, 5, 1}, 0.5, 40, 1, 100e-9, Topology::HighPassLowPass}},
};

class LimitTest : public testing::TestWithParam<RequestCase> {};

TEST_P(LimitTest, TheGivenCapacitorLeavesAHighPassR2AboveTenMegaohm)
{
    // R2 of a high-pass MFB section exceeds 1 / (a1 wc C) whatever C2: the
    // given C sets it, and no spread of the gain can help.
    const CascadeDesign design = designCascade(GetParam().request);
    // A design exists even when one of its parts cannot be bought: exists() does not take the part
    // limits into account.
    ASSERT_TRUE(design.exists());
    const std::vector<Factor> factors = prototypeFactors(GetParam().request.prototype);
    const double wc = 2 * std::numbers::pi * design.lowCorner;
    double least = 0;
    // A factor with b1 = 0 is first order and has no R2 to bound. Of the others the largest bound
    // counts. For a1 = sqrt 2, a corner of 0.1 Hz and 100 nF it is 1 / (1.414 * 0.628 * 1e-7),
    // about 11.3 Mohm.
    for (const Factor &f : factors)
        if (f.b1 != 0)
            least = std::max(least, 1 / (f.a1 * wc * GetParam().request.c));
    EXPECT_GT(least, kMaxResistor);
    // Starts at zero, so a design without any MFB high-pass section fails the last check instead
    // of passing unnoticed.
    double largest = 0;
    for (const Section &s : design.parts)
        if (s.kind == SectionKind::MfbHighPass)
            largest = std::max(largest, s["R2"]);
    EXPECT_GT(largest, least);
}

INSTANTIATE_TEST_SUITE_P(Jobs, LimitTest, testing::ValuesIn(kLimitCases), zentavo::test::caseName);

class UnitGainTest : public testing::TestWithParam<Prototype> {};

TEST_P(UnitGainTest, HighPassSectionsHaveThreeEqualCapacitors)
{
    const CascadeDesign design = hpLp(GetParam(), 300, 3400, 1, 10e-9);
    // The sides of an order 1 design hold only first-order stages, so for those shapes the loop
    // finds nothing to compare.
    for (const Section &s : design.parts)
        if (s.kind == SectionKind::MfbHighPass) {
            EXPECT_EQ(s["C2"], s["C1"]);
            EXPECT_EQ(s["C3"], s["C1"]);
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnitGainTest, testing::ValuesIn(everyShape()),
                         [](const auto &info) { return prototypeName(info.param); });

TEST(GainSpreadTest, HighGainStaysBuyable)
{
    // A gain of 1000 over a high-Q Chebyshev: shares that would need C2 / C1
    // beyond 10 uF / 100 pF or R2 beyond 10 Mohm are held at their limits.
    const CascadeDesign design = hpLp({Family::Chebyshev, 5, 3}, 20, 20e3, 1000, 100e-9);
    ASSERT_TRUE(design.exists());
    for (const Section &s : design.parts)
        EXPECT_EQ(unbuyable(s), 0) << static_cast<int>(s.kind);
    // Holding some stages' shares at their limits must not lower the total: the other stages have
    // to make up the difference, so the scanned peak is still 1000.
    const Measured m = measure(design.parts, edgeLevel({Family::Chebyshev, 5, 3}), 20, 20e3);
    EXPECT_LT(std::abs(m.g / 1000 - 1), 1e-9);
}

// ------------------------------------------------------ refused requests

const RequestCase kInvalidCases[] = {
    {"OrderZero", {{Family::Butterworth, 0}, 300, 3400, 1, 10e-9, Topology::HighPassLowPass}},
    {"OrderSix", {{Family::Butterworth, 6}, 300, 3400, 1, 10e-9, Topology::HighPassLowPass}},
    {"RippleTooSmall", {{Family::Chebyshev, 2, 0.001}, 300, 3400, 1, 10e-9, Topology::HighPassLowPass}},
    {"FlZero", {{Family::Butterworth, 2}, 0, 3400, 1, 10e-9, Topology::HighPassLowPass}},
    {"FhBelowFl", {{Family::Butterworth, 2}, 3400, 300, 1, 10e-9, Topology::HighPassLowPass}},
    {"FhInfinite", {{Family::Butterworth, 2}, 300, INFINITY, 1, 10e-9, Topology::HighPassLowPass}},
    {"GainZero", {{Family::Butterworth, 2}, 300, 3400, 0, 10e-9, Topology::HighPassLowPass}},
    {"GainNaN", {{Family::Butterworth, 2}, 300, 3400, NAN, 10e-9, Topology::HighPassLowPass}},
    {"CapacitorZero", {{Family::Butterworth, 2}, 300, 3400, 1, 0, Topology::HighPassLowPass}},
};

class InvalidTest : public testing::TestWithParam<RequestCase> {};

// Both outcomes matter to a caller: the error names the reason, and the empty parts leave no
// half-built cascade to use by mistake.
TEST_P(InvalidTest, IsRefusedWithNoSections)
{
    const CascadeDesign design = designCascade(GetParam().request);
    EXPECT_EQ(design.error, DesignError::InvalidInput);
    EXPECT_TRUE(design.parts.empty());
}

INSTANTIATE_TEST_SUITE_P(Requests, InvalidTest, testing::ValuesIn(kInvalidCases), zentavo::test::caseName);

// Either form as the band suits: the one designCascade gives for the form
// expected, bit for bit; a refusal of both is the first form's.
struct EitherCase {
    const char *name;
    CascadeRequest request;  // its topology is not read
    Topology expected;
    DesignError error;
};

// The first two requests name the opposite form to the one expected, which shows that the field is
// ignored. The band decides which form is tried first: 9 to 11 kHz, a ratio of 1.22, starts with
// staggered stages, while 1000 to 2200 Hz starts with the high-pass low-pass form. At a gain of
// 1000 over 1000 to 1900 Hz the second form can step in, as Butterworth 3 reaches down to a ratio
// of 1.80.
const EitherCase kEitherCases[] = {
    {"VoiceBand",
     {{Family::Butterworth, 2}, 300, 3400, 1, 10e-9, Topology::Staggered},
     Topology::HighPassLowPass,
     DesignError::None},
    {"Narrow",
     {{Family::Butterworth, 3}, 9000, 11000, 1, 10e-9, Topology::HighPassLowPass},
     Topology::Staggered,
     DesignError::None},
    // An octave exactly is not wider than one.
    {"Octave", {{Family::Bessel, 2}, 1000, 2000, 1, 10e-9}, Topology::Staggered, DesignError::None},
    // Wider than an octave, narrower than two Butterworth pairs reach (1 + sqrt 2).
    {"JustOverAnOctave", {{Family::Butterworth, 2}, 1000, 2200, 1, 10e-9}, Topology::Staggered, DesignError::None},
    // Staggered stages reach a gain of 103 at most here.
    {"GainBeyondStaggered",
     {{Family::Butterworth, 3}, 1000, 1900, 1000, 10e-9},
     Topology::HighPassLowPass,
     DesignError::None},
    {"BothRefuseNarrow",
     {{Family::Butterworth, 3}, 9000, 11000, 1e6, 10e-9},
     Topology::Staggered,
     DesignError::GainTooHigh},
    {"BothRefuseWide",
     {{Family::Butterworth, 2}, 1000, 2200, 1e6, 10e-9},
     Topology::HighPassLowPass,
     DesignError::BandTooNarrow},
    {"Invalid", {{Family::Butterworth, 2}, 300, 3400, 0, 10e-9}, Topology::HighPassLowPass, DesignError::InvalidInput},
};

class EitherForm : public testing::TestWithParam<EitherCase> {};

TEST_P(EitherForm, IsTheFormTheBandSuits)
{
    const EitherCase &c = GetParam();
    const CascadeDesign either = designEitherForm(c.request);
    EXPECT_EQ(either.error, c.error);
    // The returned request must name the form finally used, or after a double refusal the form
    // whose error is reported.
    EXPECT_EQ(either.request.topology, c.expected);
    CascadeRequest asked = c.request;
    asked.topology = c.expected;
    const CascadeDesign direct = designCascade(asked);
    EXPECT_EQ(direct.error, c.error);
    // Exact equality shows that the chosen form's design is passed on unchanged. It is compared
    // for the refused requests as well.
    EXPECT_EQ(either.parts, direct.parts);
}

INSTANTIATE_TEST_SUITE_P(Cases, EitherForm, testing::ValuesIn(kEitherCases), zentavo::test::caseName);

}  // namespace hp_lp_test
