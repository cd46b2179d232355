// readNumber on arbitrary bytes: no crash, no read past the text, the error
// position the number syntax gives, and the value the C library's correctly
// rounded reading gives.
//
// Where the two must agree bit for bit: with at most 19 significant digits
// the accumulated mantissa is an integer below 10^19 < 2^64, exact in the
// 64-bit significand, and with a decimal scale within +-27 the power 10^|s|
// is exact too (5^27 < 2^64). The reader then rounds once, m * 10^s or
// m / 10^|s|, to the extended value nearest the decimal: strtold's result.
// Both then store that to a double. Outside that subset the reader rounds
// several times; there it must stay within a few units of the last place.
#include "calc/fault.h"
#include "calc/numtext.h"
#include "fuzz/property.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using zentavo::ArithmeticFault;

void check(bool condition, const char *what, std::string_view text)
{
    zentavo::fuzz::checkProperty(condition, "readNumber", what, text, 200);
}

// The syntax, written out independently of the reader.
struct Syntax {
    int errorPos = 0;
    bool negative = false;
    std::size_t significantDigits = 0;  // mantissa digits from the first non-zero one
    long long scale = 0;                // exponent (saturated) minus fraction digits
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

Syntax scan(std::string_view t)
{
    Syntax s;
    std::size_t i = 0;
    const auto failAt = [&](std::size_t position) {
        s.errorPos = int(position);
        return s;
    };
    if (t.empty())
        return failAt(1);
    while (i < t.size() && t[i] == ' ')
        ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        s.negative = t[i++] == '-';
    if (i == t.size())
        return failAt(t.size() + 1);
    long long fractionDigits = 0;
    const auto mantissaDigits = [&](bool fraction) {
        for (; i < t.size() && isDigit(t[i]); ++i) {
            if (s.significantDigits > 0 || t[i] != '0')
                ++s.significantDigits;
            fractionDigits += fraction;
        }
    };
    mantissaDigits(false);
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissaDigits(true);
    }
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (i == t.size())
            return failAt(t.size() + 1);
        if (!isDigit(t[i]))
            return failAt(i + 1);
        for (; i < t.size() && isDigit(t[i]); ++i)
            exponent = std::min(exponent * 10 + (t[i] - '0'), 1LL << 40);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i < t.size())
        return failAt(i + 1);
    s.scale = exponent - fractionDigits;
    return s;
}

std::uint64_t bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

void checkAgainstStrtold(std::string_view text, const Syntax &syntax)
{
    const std::string terminated(text);
    char *end = nullptr;
    const long double exact = std::strtold(terminated.c_str(), &end);
    check(end == terminated.c_str() + terminated.size(), "strtold reads the whole accepted text", text);

    const bool exactSubset = syntax.significantDigits <= 19 && std::llabs(syntax.scale) <= 27;
    // Each rounding of the reader is within 2^-64 relative; the digits
    // contribute one or two each, the scale steps six at most.
    const long double tolerance = std::ldexp(1.0L, -52) + (syntax.significantDigits + 8) * std::ldexp(1.0L, -62);
    const long double magnitude = std::fabs(exact);
    try {
        const zentavo::NumberRead read = zentavo::readNumber(text);
        check(read.errorPos == 0, "an accepted text reads", text);
        if (exactSubset) {
            check(bits(read.value) == bits(double(exact)), "bit-exact with strtold stored to double", text);
            return;
        }
        check(std::signbit(read.value) == syntax.negative, "the sign", text);
        check(magnitude <= DBL_MAX * (1 + tolerance), "no value beyond the double range", text);
        check(std::fabs(read.value - exact) <= tolerance * magnitude + DBL_TRUE_MIN, "close to strtold", text);
    } catch (const ArithmeticFault &fault) {
        check(!exactSubset, "no fault where the value is small", text);
        check(fault.kind() == ArithmeticFault::Kind::Overflow, "only the overflow fault", text);
        check(magnitude >= DBL_MAX * (1 - tolerance), "overflow only beyond the double range", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Syntax syntax = scan(text);

    if (syntax.errorPos != 0) {
        // A refused text is never evaluated, so it never faults.
        const zentavo::NumberRead read = zentavo::readNumber(text);
        check(read.errorPos == syntax.errorPos, "the error position", text);
        return 0;
    }
    if (syntax.scale >= 5120) {
        try {
            zentavo::readNumber(text);
            check(false, "a scale of 5120 or more overflows", text);
        } catch (const ArithmeticFault &fault) {
            check(fault.kind() == ArithmeticFault::Kind::Overflow, "only the overflow fault", text);
        }
        return 0;
    }
    if (syntax.significantDigits == 0 || syntax.scale <= -5120) {
        const zentavo::NumberRead read = zentavo::readNumber(text);
        check(read.errorPos == 0 && read.value == 0, "no digits, or a vanishing scale, read as zero", text);
        check(std::signbit(read.value) == syntax.negative, "the sign of zero", text);
        return 0;
    }
    if (syntax.significantDigits > 4900) {
        // Digits alone beyond the extended range overflow, whatever the scale.
        try {
            zentavo::readNumber(text);
        } catch (const ArithmeticFault &fault) {
            check(fault.kind() == ArithmeticFault::Kind::Overflow, "only the overflow fault", text);
        }
        return 0;
    }
    checkAgainstStrtold(text, syntax);
    return 0;
}
