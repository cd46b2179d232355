// The joint standard resistor choice on hp-lp designs, against rounding each
// resistor to its nearest standard value, on a table of real jobs.
#include "circuit/cascade_parts.h"
#include "circuit/section_kind.h"
#include "tests/circuit/case_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace hp_lp_parts_test {

using zentavo::test::PrintTo;

using namespace zentavo::circuit;

// Runs the joint resistor choice over a table of jobs, gains and filter shapes and holds it to a
// simpler rival. Each case is designed by designCascade, then chooseCascadeParts picks E12
// resistors for it while rounded() takes them one by one. Both sets of parts go through
// cascadeErrors and scoreOf against the same design, so their worst errors compare directly.
struct ChoiceCase {
    std::string name;
    CascadeRequest request;
    Series series;
};

struct Job {
    const char *name;
    double fl, fh, c;
};

const Job kJobs[] = {
    {"Voice", 300, 3400, 10e-9},     {"Audio", 20, 20e3, 100e-9}, {"Ecg", 0.5, 40, 100e-9},
    {"Eeg", 0.5, 70, 100e-9},        {"Emg", 20, 500, 100e-9},    {"Guitar", 80, 5000, 100e-9},
    {"Vibration", 10, 1000, 100e-9}, {"Seismic", 0.1, 10, 1e-6},
};

// Eight jobs, two gains and two shapes give 32 cases, with names such as
// VoiceButterworth2Gain1E12. googletest needs these names to be unique.
std::vector<ChoiceCase> choiceCases()
{
    std::vector<ChoiceCase> cases;
    for (const Job &job : kJobs)
        for (const double gain : {1.0, 10.0})
            for (const auto &[shape, prototype] : {std::pair{"Butterworth2", Prototype{Family::Butterworth, 2}},
                                                   std::pair{"Bessel3", Prototype{Family::Bessel, 3}}}) {
                const std::string name =
                    std::string(job.name) + shape + "Gain" + std::to_string(static_cast<int>(gain));
                cases.push_back(
                    {name + "E12", {prototype, job.fl, job.fh, gain, job.c, Topology::HighPassLowPass}, Series::E12});
            }
    return cases;
}

// Every resistor at its nearest standard value by ratio.
std::vector<Section> rounded(const CascadeDesign &design, Series series)
{
    std::vector<Section> parts = design.parts;
    for (Section &s : parts)
        for (std::size_t i = 0; i < s.size(); ++i)
            if (modelOf(s).parts[i].type == PartType::Resistor) {
                const std::vector<double> near = candidates(series, s.values[i]);
                const double x = s.values[i];
                // Distance is taken in ln: between 1.0k and 1.2k, 1.1k goes to 1.2k, since
                // ln(1.2/1.1) = 0.087 is less than ln(1.1/1.0) = 0.095. The candidate list must
                // not be empty.
                s.values[i] = *std::ranges::min_element(near, {}, [x](double v) { return std::abs(std::log(v / x)); });
            }
    return parts;
}

class ChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, NeverWorseThanRoundingAndEveryResistorStandard)
{
    const ChoiceCase &c = GetParam();
    const CascadeDesign design = designCascade(c.request);
    ASSERT_TRUE(design.exists());
    const std::optional<CascadeChoice> choice = chooseCascadeParts(c.series, design);
    ASSERT_TRUE(choice.has_value());
    const CascadeScore roundedScore = scoreOf(cascadeErrors(design, rounded(design, c.series)));
    // The slack lets a choice equal to the rounded parts pass despite rounding in the arithmetic.
    EXPECT_LE(choice->score.worst, roundedScore.worst * (1 + 1e-9)) << roundedScore.worst;
    const std::vector<Section> chosen = choice->parts();
    ASSERT_EQ(chosen.size(), design.parts.size());
    for (std::size_t i = 0; i < chosen.size(); ++i)
        for (std::size_t p = 0; p < chosen[i].size(); ++p) {
            const double ideal = design.parts[i].values[p], value = chosen[i].values[p];
            if (modelOf(chosen[i]).parts[p].type == PartType::Capacitor) {
                // Only resistors are open to choice, so a capacitor must come back bit for bit.
                EXPECT_EQ(value, ideal) << i << " " << p;
                continue;
            }
            const std::vector<double> near = candidates(c.series, ideal);
            // Looking among the ideal value's own candidates asks for closeness as well as
            // membership of the series.
            EXPECT_TRUE(std::ranges::find(near, value) != near.end()) << i << " " << p << " " << value;
        }
    // Its errors are those of its own response.
    const CascadeErrors own = cascadeErrors(design, chosen);
    EXPECT_EQ(scoreOf(own), choice->score);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ChoiceTest, testing::ValuesIn(choiceCases()), zentavo::test::caseName);

}  // namespace hp_lp_parts_test
