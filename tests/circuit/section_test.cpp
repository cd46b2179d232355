// The table of section kinds: every kind's own description, its transfer
// against the general MFB's nodal equations and the textbook closed form,
// and its state-space block against its transfer.
#include "circuit/cascade.h"
#include "circuit/mfb.h"
#include "circuit/nodal.h"
#include "circuit/pass_section.h"
#include "circuit/section_kind.h"
#include "circuit/state_space.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <Eigen/LU>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>

namespace section_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;
using Complex = std::complex<double>;
using WideComplex = std::complex<long double>;

std::string kindName(const testing::TestParamInfo<SectionKind> &info)
{
    std::string name(modelOf(info.param).key);
    std::erase(name, '-');
    return name;
}

class KindTable : public testing::TestWithParam<SectionKind> {};

TEST_P(KindTable, DescribesItselfConsistently)
{
    const SectionModel &model = modelOf(GetParam());
    EXPECT_EQ(model.kind, GetParam());
    EXPECT_FALSE(model.key.empty());
    EXPECT_TRUE(model.order == 1 || model.order == 2) << model.order;
    ASSERT_GT(model.parts.size(), 0u);
    ASSERT_LE(model.parts.size(), kMaxSectionParts);
    std::set<std::string_view> names, keys;
    for (const PartInfo &part : model.parts) {
        names.insert(part.name);
        keys.insert(part.key);
        EXPECT_EQ(part.name.front(), part.type == PartType::Resistor ? 'R' : 'C') << part.name;
        EXPECT_EQ(part.key.front(), part.type == PartType::Resistor ? 'r' : 'c') << part.key;
    }
    EXPECT_EQ(names.size(), model.parts.size()) << "a name given twice";
    EXPECT_EQ(keys.size(), model.parts.size()) << "a key given twice";
    // Every part has one place in the circuit; an MFB's five places are its elements.
    std::set<std::size_t> placed;
    for (const Element &e : model.elements) {
        EXPECT_NE(e.from, e.to);
        placed.insert(e.part);
    }
    EXPECT_EQ(placed.size(), model.elements.size()) << "a part placed twice";
    EXPECT_EQ(placed.size(), model.parts.size());
    EXPECT_LT(*placed.rbegin(), model.parts.size());
    if (model.topology) {
        const auto mfb = mfbElements(*model.topology);
        ASSERT_EQ(model.elements.size(), mfb.size());
        for (std::size_t i = 0; i < mfb.size(); ++i) {
            EXPECT_EQ(model.elements[i].part, mfb[i].part);
            EXPECT_EQ(model.elements[i].from, mfb[i].from);
            EXPECT_EQ(model.elements[i].to, mfb[i].to);
        }
    }
    // Its noise sources: its resistors' keys in order, then the op-amp's.
    std::vector<std::string_view> sources;
    for (const PartInfo &part : model.parts)
        if (part.type == PartType::Resistor)
            sources.push_back(part.key);
    sources.insert(sources.end(), {"en", "in"});
    EXPECT_EQ(std::vector(model.noiseSources.begin(), model.noiseSources.begin() + model.noiseSourceCount), sources);
}

TEST_P(KindTable, NamesReachTheirValues)
{
    const SectionModel &model = modelOf(GetParam());
    Section section{{}, GetParam()};
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        section.values[i] = 1 + static_cast<double>(i);
    EXPECT_EQ(section.size(), model.parts.size());
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        EXPECT_EQ(section[model.parts[i].name], 1 + static_cast<double>(i)) << model.parts[i].name;
        EXPECT_EQ(partIndex(GetParam(), model.parts[i].name), i);
    }
    section[model.parts.back().name] = 42;
    EXPECT_EQ(section.values[model.parts.size() - 1], 42);
    EXPECT_THROW(static_cast<void>(section["L1"]), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTable, testing::ValuesIn(kSectionKinds), kindName);

TEST(MfbBandPass, ItsPartsAndPlacesAreTheBuiltCircuits)
{
    const SectionModel &model = modelOf(SectionKind::MfbBandPass);
    ASSERT_EQ(model.parts.size(), 5u);
    const char *names[] = {"R1", "R2", "R3", "C1", "C2"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(model.parts[i].name, names[i]);
    EXPECT_EQ(model.order, 2);
    // R1 in-X, R2 X-ground, C1 X-out, C2 X-inverting, R3 inverting-out.
    const auto at = [&](MfbPosition p) { return model.parts[(*model.topology)[static_cast<std::size_t>(p)]].name; };
    EXPECT_EQ(at(MfbPosition::InputToX), "R1");
    EXPECT_EQ(at(MfbPosition::XToGround), "R2");
    EXPECT_EQ(at(MfbPosition::XToOutput), "C1");
    EXPECT_EQ(at(MfbPosition::XToInverting), "C2");
    EXPECT_EQ(at(MfbPosition::InvertingToOutput), "R3");
    const Section s = mfbBandPass(1, 2, 3, 4, 5);
    EXPECT_EQ(s["R1"], 1);
    EXPECT_EQ(s["R3"], 3);
    EXPECT_EQ(s["C2"], 5);
    EXPECT_EQ(equalCapacitors(1, 2, 3, 4), mfbBandPass(1, 2, 3, 4, 4));
}

// One of each low- and high-pass kind, from their designs.
const Section kLowPass = mfbLowPass({std::sqrt(2.0), 1}, 2 * std::numbers::pi * 1e3, 2, 10e-9, 100e-9);
const Section kHighPass = mfbHighPass({std::sqrt(2.0), 1}, 2 * std::numbers::pi * 300, 10e-9, 4.7e-9);
const Section kFirstLowPass = firstOrderLowPass({1, 0}, 2 * std::numbers::pi * 3400, 3, 10e-9);
const Section kFirstHighPass = firstOrderHighPass({1, 0}, 2 * std::numbers::pi * 300, 2, 100e-9);

// A section, the op-amp (none: ideal) and where its response is compared.
struct TransferCase {
    const char *name;
    Section section;
    std::optional<OpAmp> opamp;
};

const TransferCase kTransferCases[] = {
    {"BandPassIdeal", equalCapacitors(7958, 80.381, 31831, 100e-9), std::nullopt},
    {"BandPassTl071", equalCapacitors(7958, 80.381, 31831, 100e-9), OpAmp{}},
    {"BandPassSlowOpAmp", equalCapacitors(15.9e3, 796, 31.8e3, 10e-9), OpAmp{100e3, 1e4}},
    {"BandPassUnequalCapacitors", mfbBandPass(2.2e3, 470, 47e3, 33e-9, 4.7e-9), OpAmp{1e6, 2e5}},
    {"BandPassHighQ", equalCapacitors(50e3, 12.5, 318e3, 1e-9), OpAmp{10e6, 1e6}},
    {"BandPassTinyParts", equalCapacitors(1e-100, 1e-101, 1e-99, 1e-150), std::nullopt},
    {"LowPassIdeal", kLowPass, std::nullopt},
    {"LowPassTl071", kLowPass, OpAmp{}},
    {"LowPassSlowOpAmp", kLowPass, OpAmp{100e3, 1e4}},
    {"LowPassHighQ", mfbLowPass({0.1, 1}, 2 * std::numbers::pi * 5e3, 1, 1e-9, 1e-6), OpAmp{10e6, 1e6}},
    {"HighPassIdeal", kHighPass, std::nullopt},
    {"HighPassTl071", kHighPass, OpAmp{}},
    {"HighPassSlowOpAmp", kHighPass, OpAmp{100e3, 1e4}},
    {"FirstOrderLowPassIdeal", kFirstLowPass, std::nullopt},
    {"FirstOrderLowPassSlowOpAmp", kFirstLowPass, OpAmp{100e3, 1e4}},
    {"FirstOrderHighPassIdeal", kFirstHighPass, std::nullopt},
    {"FirstOrderHighPassSlowOpAmp", kFirstHighPass, OpAmp{100e3, 1e4}},
};

class SectionTransfer : public testing::TestWithParam<TransferCase> {};

// The frequencies around the section's f0, from far below to far above.
std::vector<double> frequenciesAround(const Section &s)
{
    const double f0 = idealFigures(s).f0;
    std::vector<double> frequencies;
    for (double ratio : {1e-3, 0.1, 0.5, 0.9, 0.99, 1.0, 1.01, 1.1, 2.0, 10.0, 1e3})
        frequencies.push_back(f0 * ratio);
    return frequencies;
}

// The kind's normalised form (what every search evaluates) and its circuit
// solved from its nodal equations (the general MFB's for a five-element
// MFB) are two derivations of one circuit.
TEST_P(SectionTransfer, TheKindsFormIsItsCircuits)
{
    const TransferCase &c = GetParam();
    const bool mfb = modelOf(c.section).topology.has_value();
    for (double f : frequenciesAround(c.section)) {
        const WideComplex kind = wideTransfer(c.section, c.opamp, f);
        const WideComplex circuit = nodalTransfer(c.section, c.opamp, f);
        EXPECT_LT(std::abs(kind - circuit), 1e-12L * std::abs(circuit)) << f << " Hz";
        if (mfb) {
            const WideComplex general = mfbTransfer(c.section, c.opamp, f);
            EXPECT_LT(std::abs(kind - general), 1e-12L * std::abs(general)) << f << " Hz";
        }
    }
}

// With the op-amp given the transfer moves, and with an op-amp far faster
// than the section it comes back to the ideal.
TEST_P(SectionTransfer, TheOpAmpMovesItAndAFastOneLeavesIt)
{
    const TransferCase &c = GetParam();
    const OpAmp fast{1e15 * idealFigures(c.section).f0, 1e18};
    for (double f : frequenciesAround(c.section)) {
        const WideComplex ideal = wideTransfer(c.section, std::nullopt, f);
        EXPECT_LT(std::abs(wideTransfer(c.section, fast, f) - ideal), 1e-9L * std::abs(ideal)) << f << " Hz";
        if (c.opamp) {
            EXPECT_GT(std::abs(wideTransfer(c.section, c.opamp, f) - ideal), 1e-9L * std::abs(ideal)) << f << " Hz";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionTransfer, testing::ValuesIn(kTransferCases), zentavo::test::caseName);

// The textbook's ideal band-pass, H = -(s / (R1 C1)) / (s^2 + s (C1 + C2) /
// (R3 C1 C2) + (R1 + R2) / (R1 R2 R3 C1 C2)), and its figures.
TEST(MfbBandPass, IdealTransferIsTheTextbooksClosedForm)
{
    for (const Section &s : {equalCapacitors(7958, 80.381, 31831, 100e-9), mfbBandPass(2.2e3, 470, 47e3, 33e-9, 4.7e-9),
                             equalCapacitors(1e3, 1e3, 1e3, 1e-6)}) {
        const double r1 = s["R1"], r2 = s["R2"], r3 = s["R3"], c1 = s["C1"], c2 = s["C2"];
        const Figures figures = idealFigures(s);
        for (double f : frequenciesAround(s)) {
            const Complex p(0, 2 * std::numbers::pi * f);
            const Complex textbook =
                -(p / (r1 * c1)) / (p * p + p * (c1 + c2) / (r3 * c1 * c2) + (r1 + r2) / (r1 * r2 * r3 * c1 * c2));
            EXPECT_LT(std::abs(transfer(s, std::nullopt, f) - textbook), 1e-12 * std::abs(textbook)) << f;
            EXPECT_LT(std::abs(Complex(mfbTransfer(s, std::nullopt, f)) - textbook), 1e-12 * std::abs(textbook)) << f;
        }
        EXPECT_NEAR(std::abs(transfer(s, std::nullopt, figures.f0)), figures.g, 1e-12 * figures.g);
        EXPECT_NEAR(figures.f0 / figures.b, figures.q, 1e-12 * figures.q);
    }
}

// The low- and high-pass kinds' ideal transfers in the textbooks' closed
// forms, with their figures: the corner where |H| is 1/sqrt 2 of the pass
// band, the pass-band gain, the poles' Q as |H| at the natural frequency
// over the pass band.
struct ClosedFormCase {
    const char *name;
    Section section;
    std::function<Complex(const Section &, Complex)> textbook;
    double passBand;  // a frequency deep in the pass band, Hz
};

const ClosedFormCase kClosedFormCases[] = {
    {"MfbLowPass", kLowPass,
     [](const Section &p, Complex s) {
         return -(p["R2"] / p["R1"])
                / (1.0 + s * p["C1"] * (p["R2"] + p["R3"] + p["R2"] * p["R3"] / p["R1"])
                   + s * s * p["C1"] * p["C2"] * p["R2"] * p["R3"]);
     },
     1e-3},
    {"MfbHighPass", kHighPass,
     [](const Section &p, Complex s) {
         return -s * s * p["C1"] * p["C3"] * p["R1"] * p["R2"]
                / (1.0 + s * p["R1"] * (p["C1"] + p["C2"] + p["C3"]) + s * s * p["C2"] * p["C3"] * p["R1"] * p["R2"]);
     },
     1e9},
    {"FirstOrderLowPass", kFirstLowPass,
     [](const Section &p, Complex s) { return -(p["R2"] / p["R1"]) / (1.0 + s * p["R2"] * p["C1"]); }, 1e-3},
    {"FirstOrderHighPass", kFirstHighPass,
     [](const Section &p, Complex s) {
         return -(p["R2"] / p["R1"]) * s * p["R1"] * p["C1"] / (1.0 + s * p["R1"] * p["C1"]);
     },
     1e9},
};

class PassClosedForm : public testing::TestWithParam<ClosedFormCase> {};

TEST_P(PassClosedForm, IdealTransferAndFiguresAreTheTextbooks)
{
    const ClosedFormCase &c = GetParam();
    const auto h = [&](double f) { return c.textbook(c.section, Complex(0, 2 * std::numbers::pi * f)); };
    for (double f : frequenciesAround(c.section))
        EXPECT_LT(std::abs(transfer(c.section, std::nullopt, f) - h(f)), 1e-12 * std::abs(h(f))) << f;
    const Figures figures = idealFigures(c.section), poles = modelOf(c.section).poles(c.section);
    const double pass = std::abs(h(c.passBand));
    EXPECT_NEAR(figures.g, pass, 1e-9 * pass);
    EXPECT_NEAR(std::abs(h(figures.f0)), pass / std::sqrt(2.0), 1e-12 * pass);
    EXPECT_NEAR(figures.q, poles.q, 0);
    EXPECT_NEAR(figures.f0 / figures.b, figures.q, 1e-12 * figures.q);
    if (modelOf(c.section).order == 2) {
        // At the natural frequency the denominator is j / Q.
        EXPECT_NEAR(std::abs(h(poles.f0)), figures.q * pass, 1e-9 * pass);
    } else {
        EXPECT_EQ(figures.q, 0.5);
        EXPECT_NEAR(figures.f0, poles.f0, 1e-12 * poles.f0);
    }
}

// With an op-amp the corner, pass-band gain and Q are found on the
// response itself; a fast op-amp leaves the ideal's.
TEST_P(PassClosedForm, RealisedFiguresAreTheResponses)
{
    const ClosedFormCase &c = GetParam();
    const OpAmp slow{100e3, 1e4};
    const Figures real = realisedFigures(c.section, slow);
    const double lowPass = modelOf(c.section).response == Response::LowPass;
    const double passAt = lowPass ? 1e-6 * real.f0 : std::sqrt(real.f0 * slow.gbw) / 10;
    const OpAmp noGbw{INFINITY, slow.a0};
    const double pass = std::abs(transfer(c.section, noGbw, lowPass ? passAt : 1e12));
    EXPECT_NEAR(real.g, pass, 1e-9 * pass);
    EXPECT_NEAR(std::abs(transfer(c.section, slow, real.f0)), real.g / std::sqrt(2.0), 1e-9 * real.g);
    const Figures ideal = idealFigures(c.section);
    const Figures fast = realisedFigures(c.section, {1e15 * ideal.f0, 1e18});
    EXPECT_NEAR(fast.f0, ideal.f0, 1e-9 * ideal.f0);
    EXPECT_NEAR(fast.g, ideal.g, 1e-9 * ideal.g);
    EXPECT_NEAR(fast.q, ideal.q, 1e-9 * ideal.q);
    EXPECT_GT(std::abs(real.f0 / ideal.f0 - 1), 1e-6) << "the slow op-amp moves the corner";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassClosedForm, testing::ValuesIn(kClosedFormCases), zentavo::test::caseName);

// A cascade's state space, x' = A x with the step's source held in state 0,
// has the transfer C (s I - A')^-1 B from that state to the output: it must
// be the product of the stages' transfers.
struct StateCase {
    const char *name;
    std::vector<Section> stages;
    std::optional<OpAmp> opamp;
    double tolerance;  // an op-amp far faster than its stage is taken as settled at once
};

const StateCase kStateCases[] = {
    {"OneStageIdeal", {equalCapacitors(7958, 80.381, 31831, 100e-9)}, std::nullopt, 1e-12},
    {"OneStageSlowOpAmp", {equalCapacitors(7958, 80.381, 31831, 100e-9)}, OpAmp{100e3, 1e4}, 1e-12},
    {"OneStageTl071", {equalCapacitors(7958, 80.381, 31831, 100e-9)}, OpAmp{}, 1e-12},
    {"OneStageSettledOpAmp", {equalCapacitors(7958, 80.381, 31831, 100e-9)}, OpAmp{1e20, 1e18}, 1e-9},
    {"ThreeStagesIdeal", designCascade({{Family::Chebyshev, 3, 0.5}, 900, 1100, 4, 10e-9}).parts, std::nullopt, 1e-11},
    {"ThreeStagesOpAmp", designCascade({{Family::Chebyshev, 3, 0.5}, 900, 1100, 4, 10e-9}).parts, OpAmp{1e6, 1e5},
     1e-11},
    {"LowPassIdeal", {kLowPass}, std::nullopt, 1e-12},
    {"LowPassOpAmp", {kLowPass}, OpAmp{100e3, 1e4}, 1e-12},
    {"HighPassIdeal", {kHighPass}, std::nullopt, 1e-12},
    {"HighPassOpAmp", {kHighPass}, OpAmp{100e3, 1e4}, 1e-12},
    {"HighPassSettledOpAmp", {kHighPass}, OpAmp{1e20, 1e18}, 1e-9},
    {"FirstOrderLowPassOpAmp", {kFirstLowPass}, OpAmp{1e6, 1e5}, 1e-12},
    {"FirstOrderHighPassIdeal", {kFirstHighPass}, std::nullopt, 1e-12},
    {"FirstOrderHighPassOpAmp", {kFirstHighPass}, OpAmp{1e6, 1e5}, 1e-12},
    {"EveryKindInARow",
     {kFirstHighPass, kHighPass, equalCapacitors(7958, 80.381, 31831, 100e-9), kLowPass, kFirstLowPass},
     OpAmp{},
     1e-11},
};

class StateSpace : public testing::TestWithParam<StateCase> {};

TEST_P(StateSpace, ItsFrequencyResponseIsTheTransfer)
{
    const StateCase &c = GetParam();
    const double reference = detail::referenceFrequency(c.stages);
    const detail::LinearSystem system = detail::cascadeSystem(c.stages, c.opamp, reference, detail::Source::Step);
    const Eigen::Index n = system.a.rows() - 1;
    using Matrix = Eigen::Matrix<WideComplex, Eigen::Dynamic, Eigen::Dynamic>;
    const Matrix a = system.a.bottomRightCorner(n, n).cast<WideComplex>();
    const Matrix b = system.a.bottomLeftCorner(n, 1).cast<WideComplex>();
    Matrix out(1, n);
    for (Eigen::Index i = 0; i < n; ++i)
        out(0, i) = system.c[static_cast<std::size_t>(i + 1)];
    // What reaches the output straight from the source: an ideal high-pass's.
    const WideComplex through = system.c[0];
    for (double ratio : {0.01, 0.5, 0.95, 1.0, 1.03, 2.0, 100.0}) {
        const double f = reference * ratio;
        const WideComplex s(0, ratio);  // in the system's time unit, 1 / (2 pi reference)
        const Matrix shifted = s * Matrix::Identity(n, n) - a;
        const WideComplex fromStates = through + (out * shifted.partialPivLu().solve(b))(0, 0);
        const Complex expected = cascadeTransfer(c.stages, c.opamp, f);
        EXPECT_LT(std::abs(Complex(fromStates) - expected), c.tolerance * std::abs(expected)) << ratio;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StateSpace, testing::ValuesIn(kStateCases), zentavo::test::caseName);

}  // namespace section_test
