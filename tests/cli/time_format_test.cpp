// The time and sensitivity formatter on a cascade of other kinds than the
// band-pass: each stage's rows and JSON keys are its own kind's parts.
#include "cli/time_format.h"

#include "circuit/analysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace time_format_test {

using namespace zentavo::circuit;

struct FormatCase {
    const char *name;
    Prototype prototype;
    std::vector<std::vector<std::string>> keys;  // each stage's parts, signal order
};

std::ostream &operator<<(std::ostream &os, const FormatCase &c)
{
    return os << c.name;
}

const FormatCase kCases[] = {
    {"ButterworthThird",
     {Family::Butterworth, 3},
     {{"r1", "r2", "c1"}, {"r1", "r2", "c1", "c2", "c3"}, {"r1", "r2", "c1"}, {"r1", "r2", "r3", "c1", "c2"}}},
    {"ChebyshevFourth",
     {Family::Chebyshev, 4, 0.5},
     {{"r1", "r2", "c1", "c2", "c3"},
      {"r1", "r2", "c1", "c2", "c3"},
      {"r1", "r2", "r3", "c1", "c2"},
      {"r1", "r2", "r3", "c1", "c2"}}},
};

class TimeFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(TimeFormat, HpLpRowsAreEachStagesOwnParts)
{
    const FormatCase &c = GetParam();
    const CascadeDesign design = designCascade({c.prototype, 300, 3400, 2, 10e-9, Topology::HighPassLowPass});
    ASSERT_TRUE(design.exists());
    AnalysisRequest request;
    request.costly.jointChoice = false;
    const AnalysisOutcome outcome = analyseDesign({design, std::nullopt}, request);
    ASSERT_TRUE(outcome.analysis);
    const Analysis &time = *outcome.analysis;
    ASSERT_TRUE(time.cascade);

    zentavo::cli::Json json;
    zentavo::cli::addTimeJson(json, time);
    const zentavo::cli::Json &list = json.at("sensitivity");
    ASSERT_EQ(list.size(), c.keys.size());
    std::vector<std::string> labels;
    for (std::size_t s = 0; s < c.keys.size(); ++s) {
        std::vector<std::string> keys;
        for (std::size_t i = 0; const auto &[key, value] : list[s].items()) {
            keys.push_back(key);
            EXPECT_EQ(value.at("fl").get<double>(), time.bandSensitivity[s][i++].fl) << key;
        }
        EXPECT_EQ(keys, c.keys[s]) << "stage " << s + 1;
        for (const std::string &key : c.keys[s])
            labels.push_back(std::to_string(s + 1) + ". " + char(std::toupper(key[0])) + key.substr(1));
    }

    // The text's rows, in the parts' order.
    std::istringstream lines(zentavo::cli::timeText(time));
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("    ") && line.size() > 4 && std::isdigit(static_cast<unsigned char>(line[4])))
            rows.push_back(line.substr(4, line.find(' ', 7) - 4));
    EXPECT_EQ(rows, labels);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeFormat, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FormatCase> &info) { return info.param.name; });

}  // namespace time_format_test
