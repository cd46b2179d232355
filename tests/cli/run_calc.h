// What the command-line tests share: zentavo-calc run to its end, a command
// line it refuses checked, and the keys of a JSON object in the order it wrote them.
#pragma once

#include "tests/support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace zentavo::test {

// The matchers the command-line tests read zentavo-calc's outputs with, for
// those that take this namespace in whole.
using testing::AllOf;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

inline Finished runCalc(const std::vector<std::string> &args, const std::string &input = {})
{
    return runProgram(ZENTAVO_CALC_PATH, args, input);
}

// A usage error: its reason, then where to read the usage.
inline const testing::Matcher<std::string> kTryHelp = testing::EndsWith("\nTry 'zentavo-calc --help'.\n");

// A fault: a text beyond the double range, or a figure beyond it.
inline const testing::Matcher<std::string> kOverflow = testing::Eq("Floating point overflow\n");

// A command line zentavo-calc refuses, the status it ends with and what it says why.
struct StatusCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    testing::Matcher<std::string> err;
};

inline std::ostream &operator<<(std::ostream &os, const StatusCase &c)
{
    return os << c.name;
}

// A refusal writes nothing on standard output.
inline void expectRefused(const StatusCase &c)
{
    const Finished run = runCalc(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.out, testing::IsEmpty());
    EXPECT_THAT(run.err, c.err);
}

inline std::vector<std::string> keysOf(const nlohmann::ordered_json &json)
{
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    return keys;
}

}  // namespace zentavo::test
