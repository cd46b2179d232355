// The constants behind the extended steps are the correctly rounded values.
#include "calc/extended.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zentavo::ext {
namespace {

// glibc's strtold rounds correctly to the 64-bit significand.
Ext parsed(const std::string &text)
{
    return std::strtold(text.c_str(), nullptr);
}

TEST(Constants, PowersOfTenAreCorrectlyRounded)
{
    for (int k = 0; k < kPow10Count; ++k)
        EXPECT_EQ(kPow10[k], parsed("1e" + std::to_string(k))) << "10^" << k;
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(kPow10Big[c], parsed("1e" + std::to_string(512 * c))) << "10^" << 512 * c;
}

TEST(Constants, PiAndItsMultiples)
{
    EXPECT_EQ(kPi, parsed("3.14159265358979323851"));
    EXPECT_EQ(kPi, parsed("0xc.90fdaa22168c235p-2"));
    EXPECT_EQ(kTwoPi, parsed("6.283185307179586476925286766559"));  // 2*pi, rounded
    EXPECT_EQ(kNano, parsed("1e-9"));
}

// The checked operations are where every fault is decided.
TEST(CheckedOperations, RaiseTheFaults)
{
    using Kind = ArithmeticFault::Kind;
    auto kindOf = [](auto operation) {
        try {
            operation();
        } catch (const ArithmeticFault &fault) {
            return static_cast<int>(fault.kind());
        }
        return -1;
    };
    const Ext big = std::numeric_limits<Ext>::max();
    EXPECT_EQ(kindOf([] { div(1, 0); }), static_cast<int>(Kind::DivisionByZero));
    EXPECT_EQ(kindOf([] { div(-1, -0.0L); }), static_cast<int>(Kind::DivisionByZero));
    EXPECT_EQ(kindOf([] { div(0, 0); }), static_cast<int>(Kind::InvalidOperation));
    EXPECT_EQ(kindOf([] { sqrt(-1e-4000L); }), static_cast<int>(Kind::InvalidOperation));
    EXPECT_EQ(kindOf([&] { mul(big, 2); }), static_cast<int>(Kind::Overflow));
    EXPECT_EQ(kindOf([&] { add(big, big); }), static_cast<int>(Kind::Overflow));
    EXPECT_EQ(kindOf([] { toDouble(0x1.fffffffffffff8p+1023L); }), static_cast<int>(Kind::Overflow));
    // No fault: the square root of -0, underflow, the largest double.
    EXPECT_EQ(kindOf([] { sqrt(-0.0L); }), -1);
    EXPECT_EQ(kindOf([] { mul(1e-4000L, 1e-4000L); }), -1);
    EXPECT_EQ(kindOf([] { toDouble(1e-400L); }), -1);
    EXPECT_EQ(kindOf([] { toDouble(0x1.fffffffffffff7fep+1023L); }), -1);
    EXPECT_EQ(toDouble(0x1.fffffffffffff7fep+1023L), std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace zentavo::ext
