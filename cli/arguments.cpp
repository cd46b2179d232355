// Reading the built-filter commands' arguments.
#include "cli/arguments.h"

#include "cli/quote.h"

#include "calc/fault.h"
#include "calc/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zentavo::cli {
namespace {

constexpr std::array<OptionForm, static_cast<std::size_t>(Option::Count)> kOptionForms{{
    {Option::ResistorTolerance, "--rtol", "PCT"},
    {Option::CapacitorTolerance, "--ctol", "PCT"},
    {Option::Gbw, "--gbw", "HZ"},
    {Option::OpenLoopGain, "--a0", "N"},
    {Option::From, "--from", "HZ"},
    {Option::To, "--to", "HZ"},
    {Option::Points, "--points", "N"},
    {Option::Series, "--series", "S"},
    {Option::Json, "--json", ""},
    {Option::Burst, "--burst", ""},
    {Option::GroupDelay, "--group-delay", ""},
    {Option::Tran, "--tran", ""},
    {Option::Until, "--to", "S"},
    {Option::Compensate, "--compensate", ""},
    {Option::VoltageNoise, "--en", "NV"},
    {Option::CurrentNoise, "--in", "PA"},
    {Option::Temperature, "--temp", "C"},
    {Option::FullScale, "--full-scale", "V"},
    {Option::Csv, "--csv", ""},
    {Option::Order, "--order", "ORDER"},
    {Option::Noise, "--noise", ""},
    {Option::Svg, "--svg", "FILE"},
    {Option::OpAmpName, "--opamp", "NAME"},
    {Option::Supply, "--supply", "V"},
    {Option::Vref, "--vref", "V"},
    {Option::Fit, "--fit", ""},
    {Option::Snr, "--snr", "DB"},
    {Option::Topology, "--topology", "T"},
    {Option::CapacitorSeries, "--cseries", "S"},
}};

constexpr int kMaxPoints = 1000000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Counts the digits from `at` on, moving `at` past them.
std::size_t skipDigits(std::string_view text, std::size_t &at)
{
    const std::size_t from = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at - from;
}

}  // namespace

// A digit before or after the point.
std::optional<double> plainNumber(std::string_view text)
{
    std::size_t at = 0;
    const auto skipSign = [&] {
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
    };
    skipSign();
    const std::size_t mantissa = at;
    std::size_t digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.')
        digits += skipDigits(text, ++at);
    if (digits == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        skipSign();
        if (skipDigits(text, at) == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + mantissa, end, value);
    if (stop != end)
        return std::nullopt;
    // Beyond the range: too large is the doubles' fault, as on the pages;
    // too small reads as zero.
    if (error == std::errc::result_out_of_range)
        value = std::strtod(std::string(text.substr(mantissa)).c_str(), nullptr);
    if (std::isinf(value))
        overflow();
    // -0 is 0; adding zero also clears the sign of a zero.
    return (text[0] == '-' ? -value : value) + 0.0;
}

const OptionForm &formOf(Option option)
{
    return kOptionForms[static_cast<std::size_t>(option)];
}

void overflow()
{
    throw Faulted{ArithmeticFault::text(ArithmeticFault::Kind::Overflow)};
}

double representable(double value)
{
    if (!std::isfinite(value) || value == 0)
        overflow();
    return value;
}

Arguments sortArguments(std::string_view command, std::span<const Option> allowed,
                        std::span<const std::string_view> args)
{
    Arguments sorted;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) {
            sorted.fields.push_back(args[i]);
            continue;
        }
        const auto form = std::ranges::find_if(kOptionForms, [&](const OptionForm &f) {
            return f.flag == args[i] && std::ranges::find(allowed, f.option) != allowed.end();
        });
        if (form == kOptionForms.end())
            throw UsageProblem{std::string(command) + " has no option " + quoted(args[i])};
        std::optional<std::string_view> &slot = sorted.options[static_cast<std::size_t>(form->option)];
        if (slot)
            throw UsageProblem{std::string(form->flag) + " is given twice"};
        if (form->valueName.empty())
            slot = "";
        else if (i + 1 < args.size())
            slot = args[++i];
        else
            throw UsageProblem{std::string(form->flag) + " needs a value"};
    }
    return sorted;
}

double optionNumber(const Arguments &args, Option option, double fallback, bool zeroAllowed)
{
    const std::optional<std::string_view> &text = args[option];
    if (!text)
        return fallback;
    const std::optional<double> value = plainNumber(*text);
    const bool usable = value && std::isfinite(*value) && (*value > 0 || (zeroAllowed && *value == 0));
    if (!usable)
        throw UsageProblem{std::string(formOf(option).flag) + " " + quoted(*text) + " is not a usable number"};
    return *value;
}

std::optional<double> optionalNumber(const Arguments &args, Option option)
{
    return args[option] ? std::optional(optionNumber(args, option, 0)) : std::nullopt;
}

int readPoints(const Arguments &args, int fallback)
{
    int points = fallback;
    if (const auto &text = args[Option::Points]) {
        const char *end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, points);
        if (error != std::errc{} || stop != end || points < 2 || points > kMaxPoints)
            throw UsageProblem{"--points " + quoted(*text) + " is not a count from 2 to 1000000"};
    }
    return points;
}

circuit::Tolerance readTolerance(const Arguments &args, double defaultResistorPercent)
{
    const circuit::Tolerance tolerance{
        optionNumber(args, Option::ResistorTolerance, defaultResistorPercent, true),
        optionNumber(args, Option::CapacitorTolerance, circuit::kDefaultCapacitorTolerancePercent, true)};
    if (tolerance.resistorPercent >= 100 || tolerance.capacitorPercent >= 100)
        throw UsageProblem{"a tolerance must stay below 100 %"};
    return tolerance;
}

double readField(std::string_view name, std::string_view text)
{
    const NumberRead read = readNumber(text);
    const std::string field = std::string(name) + " " + quoted(text);
    if (read.errorPos != 0)
        throw NoFilter{field + " is not a number (it fails at character " + std::to_string(read.errorPos) + ")"};
    if (read.value == 0)
        throw NoFilter{field + " reads as zero"};
    return read.value;
}

double readPart(std::string_view name, std::string_view text)
{
    const double value = readField(name, text);
    if (value < 0)
        throw NoFilter{std::string(name) + " " + quoted(text)
                       + " is negative, and a built filter needs positive parts"};
    return value;
}

}  // namespace zentavo::cli
