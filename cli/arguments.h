// The built-filter commands' arguments: options in any order among the field
// texts, read with the pages' number rules, and the ways a command stops early.
#pragma once

#include "circuit/opamp.h"
#include "circuit/tolerance.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo::cli {

enum class Option {
    ResistorTolerance,
    CapacitorTolerance,
    Gbw,
    OpenLoopGain,
    From,
    To,
    Points,
    Series,
    Json,
    Burst,
    GroupDelay,
    Tran,
    Until,  // --to in seconds
    Compensate,
    VoltageNoise,
    CurrentNoise,
    Temperature,
    FullScale,
    Csv,
    Order,
    Noise,
    Svg,
    OpAmpName,
    Supply,
    Vref,
    Fit,
    Snr,
    Topology,
    CapacitorSeries,
    Count
};

struct OptionForm {
    Option option;
    std::string_view flag;
    std::string_view valueName;  // empty for a flag without a value
};

const OptionForm &formOf(Option option);

// One list of a command's options from runs of them, in the runs' order.
template <std::size_t... N>
constexpr std::array<Option, (N + ...)> joinOptions(const std::array<Option, N> &...runs)
{
    std::array<Option, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(runs.begin(), runs.end(), joined.begin() + at), at += N), ...);
    return joined;
}

// The runs parts, check and cascade share: tolerances, op-amp and JSON
// first, the supply and its budget last.
inline constexpr std::array kReportHeadOptions{Option::ResistorTolerance, Option::CapacitorTolerance,
                                               Option::OpAmpName,         Option::Gbw,
                                               Option::OpenLoopGain,      Option::Json};
inline constexpr std::array kSupplyOptions{Option::Supply, Option::Vref, Option::FullScale, Option::Fit, Option::Snr};

// A command's arguments sorted into field texts and option texts.
struct Arguments {
    std::vector<std::string_view> fields;
    std::array<std::optional<std::string_view>, static_cast<std::size_t>(Option::Count)> options;

    const std::optional<std::string_view> &operator[](Option option) const
    {
        return options[static_cast<std::size_t>(option)];
    }
};

// Exit 64 with the usage.
struct UsageProblem {
    std::string text;
};

// Exit 1: no such filter, and why.
struct NoFilter {
    std::string reason;
};

// Exit 74: a file the command was asked to write could not be written.
struct WriteFailed {
    std::string text;
};

// Exit 2 with the fault's text.
struct Faulted {
    std::string text;
};

// A figure beyond the double range.
[[noreturn]] void overflow();

// Infinite, NaN, or zero where the true value is not: beyond the range.
double representable(double value);

// Options of `allowed` and fields, in any order; the field count is the
// command's to check. A flag means the option of `allowed` that has it.
Arguments sortArguments(std::string_view command, std::span<const Option> allowed,
                        std::span<const std::string_view> args);

// [sign] digits [. digits] [e [sign] digits] as scripts write it; nullopt
// for anything else. Beyond the double range it is the doubles' fault.
std::optional<double> plainNumber(std::string_view text);

// An option's number, a plain decimal as scripts write it ("5", "-0.5",
// "2.2e6"; not the page's "E7" or "."): above zero, or at least zero when
// `zeroAllowed` (-0 reads as 0), else a usage problem. Beyond the double
// range it is the doubles' fault, as a page's overflowing text is.
double optionNumber(const Arguments &args, Option option, double fallback, bool zeroAllowed = false);

std::optional<double> optionalNumber(const Arguments &args, Option option);

// A count of points from 2 to 1,000,000, `fallback` when not given.
int readPoints(const Arguments &args, int fallback);

circuit::Tolerance readTolerance(const Arguments &args, double defaultResistorPercent);

// The op-amp the options choose (cli/opamp_options.h): --opamp's figures,
// or the defaults, with --gbw and --a0 over them.
circuit::OpAmp readOpAmp(const Arguments &args);

// A field as the pages read it: a number (else the page's reason), not zero.
double readField(std::string_view name, std::string_view text);

// A field that must be a part's value: a number as the pages read it (else
// the page's reason), then above zero, checked before any arithmetic.
// `name` as messages call it: "R2", "C of stage 2".
double readPart(std::string_view name, std::string_view text);

}  // namespace zentavo::cli
