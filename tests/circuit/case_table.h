// What the circuit tests' tables of cases share: a row is known by its name, in
// a failure's message and as its test's name.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zentavo::test {

// GoogleTest finds it by argument-dependent lookup, so a test file takes it
// into the namespace of its cases with `using zentavo::test::PrintTo;`.
template <class Case>
requires requires(const Case &c)
{
    std::string(c.name);
}
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// INSTANTIATE_TEST_SUITE_P's name generator: each row's test is called by its name.
inline constexpr auto caseName = [](const auto &info) { return std::string(info.param.name); };

}  // namespace zentavo::test
