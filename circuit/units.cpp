// Unit conversions and engineering texts.
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zentavo::circuit {

namespace {

struct Prefix {
    int exponent;
    std::string_view symbol;
};

constexpr std::array<Prefix, 9> kPrefixes{{
    {-15, "f"},
    {-12, "p"},
    {-9, "n"},
    {-6, "\u00b5"},
    {-3, "m"},
    {0, ""},
    {3, "k"},
    {6, "M"},
    {9, "G"},
}};

constexpr int kLargestExponent = 12;  // T

// `value` with at most `digits` significant digits, trailing zeros dropped.
std::string significant(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// The exponent of the first significant digit after rounding to `digits`.
int roundedExponent(double magnitude, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, magnitude);
    int exponent = 0;
    std::sscanf(std::strchr(text, 'e') + 1, "%d", &exponent);
    return exponent;
}

std::string_view prefixFor(int exponent)
{
    if (exponent == kLargestExponent)
        return "T";
    for (const Prefix &prefix : kPrefixes)
        if (prefix.exponent == exponent)
            return prefix.symbol;
    return {};
}

}  // namespace

Section partsFromPageUnits(double r1Kohm, double r2Kohm, double r3Kohm, double cNanofarad)
{
    return equalCapacitors(ohmFromKiloohm(r1Kohm), ohmFromKiloohm(r2Kohm), ohmFromKiloohm(r3Kohm),
                           faradFromNanofarad(cNanofarad));
}

std::string siText(double value, std::string_view unit, int digits)
{
    const std::string separator = unit.empty() ? "" : " ";
    if (value == 0 || !std::isfinite(value))
        return significant(value, digits) + separator + std::string(unit);
    const int exponent = roundedExponent(std::fabs(value), digits);
    const int engineering = exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3 * 3);
    if (engineering < kPrefixes.front().exponent || engineering > kLargestExponent)
        return significant(value, digits) + separator + std::string(unit);
    const double mantissa = value / std::pow(10.0, engineering);
    const std::string scaledUnit = std::string(prefixFor(engineering)) + std::string(unit);
    return significant(mantissa, digits) + (scaledUnit.empty() ? "" : " ") + scaledUnit;
}

ScaledUnit siUnitFor(double value, std::string_view unit)
{
    const double magnitude = std::fabs(value);
    int engineering = 0;
    if (magnitude > 0 && std::isfinite(magnitude)) {
        const int exponent = int(std::floor(std::log10(magnitude)));
        engineering = exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3 * 3);
        engineering = std::clamp(engineering, kPrefixes.front().exponent, kLargestExponent);
    }
    return {std::pow(10.0, engineering), std::string(prefixFor(engineering)) + std::string(unit)};
}

std::string numberText(double value)
{
    if (std::isfinite(value) && std::fabs(value) < 1e7 && value == std::trunc(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    return significant(value, 4);
}

}  // namespace zentavo::circuit
