// One reader for every numeric field of the window; what it cannot read the
// field refuses, so no text is ever read halfway.
#include "circuit/typed_number.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace zentavo::circuit {

namespace {

struct Prefix {
    std::string_view symbol;
    double scale;
};

// "K" too: kilo is often typed in capitals. "u" stands for µ.
constexpr std::array<Prefix, 12> kPrefixes{{
    {"f", 1e-15},
    {"p", 1e-12},
    {"n", 1e-9},
    {"u", 1e-6},
    {"\u00b5", 1e-6},
    {"m", 1e-3},
    {"k", 1e3},
    {"K", 1e3},
    {"M", 1e6},
    {"G", 1e9},
    {"T", 1e12},
    {"R", 1},  // only in resistor notation: 4R7
}};

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A one-letter unit is matched exactly ("F" is no "f", femto); longer ones in
// any case ("mhz" after the prefix is refused: the prefix is case-sensitive).
bool isPlainUnit(std::string_view text, std::string_view unit)
{
    if (unit.empty())
        return false;
    if (unit == "ohm" && text == "\u03a9")
        return true;
    return unit.size() == 1 ? text == unit : sameLetters(text, unit);
}

// A noise density's unit as people type it: "V/√Hz", "V/rtHz", "V/sqrt(Hz)", or "V".
bool isUnit(std::string_view text, std::string_view unit)
{
    static constexpr std::string_view kPerRootHertz = "/\u221aHz";
    static constexpr std::array<std::string_view, 4> kSpellings{"/rtHz", "/sqrtHz", "/sqrt(Hz)", "/\u221a(Hz)"};
    if (isPlainUnit(text, unit))
        return true;
    if (!unit.ends_with(kPerRootHertz))
        return false;
    const std::string_view base = unit.substr(0, unit.size() - kPerRootHertz.size());
    if (isPlainUnit(text, base))
        return true;
    return std::ranges::any_of(kSpellings, [&](std::string_view spelling) {
        return text.size() > spelling.size() && sameLetters(text.substr(text.size() - spelling.size()), spelling)
               && isPlainUnit(text.substr(0, text.size() - spelling.size()), base);
    });
}

std::optional<Prefix> prefixAt(std::string_view text, bool resistorNotation)
{
    for (const Prefix &prefix : kPrefixes) {
        if (prefix.symbol == "R" && !resistorNotation)
            continue;
        if (text.starts_with(prefix.symbol))
            return prefix;
    }
    return std::nullopt;
}

// What follows the number: nothing, the unit, or a prefix and maybe the unit.
std::optional<double> suffixScale(std::string_view rest, const TypedNumberRules &rules)
{
    rest = trimmed(rest);
    if (rest.empty() || isUnit(rest, rules.unit))
        return 1.0;
    const std::optional<Prefix> prefix = prefixAt(rest, false);
    if (!prefix)
        return std::nullopt;
    const std::string_view after = rest.substr(prefix->symbol.size());
    if (after.empty() || isUnit(after, rules.unit))
        return prefix->scale;
    return std::nullopt;
}

// "1,000" reads as one thousand to some and as one to others: refused.
bool thousandsComma(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    std::size_t digits = 0;
    while (comma + 1 + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[comma + 1 + digits])))
        ++digits;
    return digits == 3 || text.find('.') != std::string_view::npos;
}

// The leading number in C locale form, a comma read as the point; how many
// characters it took, 0 when there is none.
std::size_t leadingNumber(std::string_view text, double &value)
{
    if (thousandsComma(text))
        return 0;
    std::string copy(text);
    for (char &c : copy)
        if (c == ',')
            c = '.';
    const char *begin = copy.data() + (copy.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, copy.data() + copy.size(), value);
    if (error != std::errc() || begin == end)
        return 0;
    // from_chars reads "inf" and "nan"; a typed number never means either.
    if (!std::isfinite(value))
        return 0;
    return std::size_t(end - copy.data());
}

// "4k7": digits, the prefix in place of the point, digits, then maybe the unit.
std::optional<double> resistorNotation(std::string_view text, const TypedNumberRules &rules)
{
    std::size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    const std::optional<Prefix> prefix = prefixAt(text.substr(i), true);
    if (i == 0 || !prefix)
        return std::nullopt;
    std::size_t j = i + prefix->symbol.size();
    const std::size_t fraction = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
        ++j;
    if (j == fraction)
        return std::nullopt;
    const std::string_view rest = trimmed(text.substr(j));
    if (!rest.empty() && !isUnit(rest, rules.unit))
        return std::nullopt;
    const std::string number = std::string(text.substr(0, i)) + "." + std::string(text.substr(fraction, j - fraction));
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value * prefix->scale;
}

}  // namespace

std::optional<double> readTypedNumber(std::string_view text, const TypedNumberRules &rules)
{
    text = trimmed(text);
    if (rules.resistorNotation) {
        if (const std::optional<double> value = resistorNotation(text, rules))
            return value;
    }
    double value = 0;
    const std::size_t length = leadingNumber(text, value);
    if (length == 0)
        return std::nullopt;
    const std::string_view number = text.substr(0, length), rest = text.substr(length);
    const bool bare = trimmed(rest).empty() && number.find_first_of("eE") == std::string_view::npos;
    const std::optional<double> scale = bare ? rules.bareScale : suffixScale(rest, rules);
    if (!scale)
        return std::nullopt;
    const double scaled = value * *scale;
    if (!std::isfinite(scaled))
        return std::nullopt;
    return scaled;
}

}  // namespace zentavo::circuit
