#include "page_command.h"

#include "calc/fault.h"
#include "calc/numtext.h"

#include <algorithm>
#include <array>

namespace zentavo::cli {
namespace {

template <std::size_t N, PageOutcome (*Calculate)(const std::array<std::string_view, N> &)>
PageOutcome CalculateFromSpan(std::span<const std::string_view> fields)
{
    std::array<std::string_view, N> texts;
    std::copy_n(fields.begin(), N, texts.begin());
    return Calculate(texts);
}

constexpr std::array<std::string_view, 4> kFrequencyFields{"R1", "R2", "R3", "C"};
constexpr std::array<std::string_view, 4> kFrequencyCaptions{
    "Frekvencia:", "Sávszélesség:", "Erősítés:", "Jósági tényező:"};

constexpr std::array<std::string_view, 5> kComponentsFields{"FL", "FH", "GAIN", "C", "Q"};
constexpr std::array<std::string_view, 3> kComponentsCaptions{"R3:", "R1:", "R2:"};

std::string_view FrequencyClearReason(std::span<const double>)
{
    return "its fields give no result";
}

// The edges are compared as soon as both are read; the design check comes last.
std::string_view ComponentsClearReason(std::span<const double> values)
{
    return values.size() >= 2 && values[0] == values[1]
               ? "the band edges FL and FH are equal"
               : "|GAIN| is at least 2*Q*Q, so no MFB design exists";
}

const std::array<PageCommand, 2> kPages{{
    {"frequency", kFrequencyFields, kFrequencyCaptions, CalculateFromSpan<4, CalculateFrequencyPage>,
     FrequencyClearReason},
    {"components", kComponentsFields, kComponentsCaptions, CalculateFromSpan<5, CalculateComponentsPage>,
     ComponentsClearReason},
}};

} // namespace

const PageCommand *FindPageCommand(std::string_view name)
{
    const auto found = std::ranges::find(kPages, name, &PageCommand::name);
    return found == kPages.end() ? nullptr : &*found;
}

std::string PageSynopses()
{
    std::string synopses;
    for (const PageCommand &page : kPages) {
        synopses.append("  zentavo-calc ").append(page.name);
        for (std::string_view field : page.fieldNames)
            synopses.append(" ").append(field);
        synopses.append("\n  zentavo-calc ").append(page.name).append(" --batch\n");
    }
    return synopses;
}

std::string ClearReason(const PageCommand &page, std::span<const std::string_view> fields)
{
    // The first field that is refused or zero explains the clearing; a field
    // that overflows lies past the point where the page stopped reading.
    std::array<double, kMaxFieldCount> values{};
    std::size_t usable = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        NumberRead read;
        try {
            read = ReadNumber(fields[i]);
        } catch (const ArithmeticFault &) {
            break;
        }
        const std::string field = std::string(page.fieldNames[i]) + " \"" + std::string(fields[i]) + "\"";
        if (read.errorPos != 0)
            return "The page clears because " + field + " is not a number (it fails at character "
                   + std::to_string(read.errorPos) + ").";
        if (read.value == 0)
            return "The page clears because " + field + " reads as zero.";
        values[usable++] = read.value;
    }
    return "The page clears because "
           + std::string(page.clearReasonBeyondFields(std::span(values).first(usable))) + ".";
}

} // namespace zentavo::cli
