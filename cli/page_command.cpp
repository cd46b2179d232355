// The two pages as zentavo-calc commands: field names, captions and the
// reasons a page clears.
#include "cli/page_command.h"

#include "cli/quote.h"

#include "translations/captions.h"

#include <algorithm>
#include <array>

namespace zentavo::cli {
namespace {

template <std::size_t N, PageOutcome (*Calculate)(const std::array<std::string_view, N> &)>
PageOutcome calculateFromSpan(std::span<const std::string_view> fields)
{
    std::array<std::string_view, N> texts;
    std::copy_n(fields.begin(), N, texts.begin());
    return Calculate(texts);
}

constexpr std::array<std::string_view, 4> kFrequencyFields{"R1", "R2", "R3", "C"};
constexpr std::array<const char *, 4> kFrequencyCaptions{translations::kFrequencyCaption,
                                                         translations::kBandwidthCaption, translations::kGainCaption,
                                                         translations::kQualityCaption};

constexpr std::array<std::string_view, 5> kComponentsFields{"FL", "FH", "GAIN", "C", "Q"};
constexpr std::array<const char *, 3> kComponentsCaptions{"R3:", "R1:", "R2:"};

const std::array<PageCommand, 2> kPages{{
    {"frequency", kFrequencyFields, kFrequencyCaptions, calculateFromSpan<4, calculateFrequencyPage>},
    {"components", kComponentsFields, kComponentsCaptions, calculateFromSpan<5, calculateComponentsPage>},
}};

}  // namespace

const PageCommand *findPageCommand(std::string_view name)
{
    const auto found = std::ranges::find(kPages, name, &PageCommand::name);
    return found == kPages.end() ? nullptr : &*found;
}

std::string pageSynopses()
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

std::string pageHelp()
{
    return "Calculates a page of the Zentavo filter calculator from its field texts\n"
           "(R1, R2, R3 in kohm and C in nF; band edges FL, FH in Hz, GAIN, C in nF, Q)\n"
           "and prints each result's caption and text, one per line.\n"
           "With --batch, reads lines of TAB-separated field texts from standard input\n"
           "and writes one line for each: \"cleared\", \"ok\" TAB text..., \"fault\" TAB\n"
           "fault-text TAB text written before the fault..., or \"error\" TAB problem.\n";
}

std::string clearReason(const PageCommand &page, std::span<const std::string_view> fields,
                        const PageOutcome::Clearing &clearing)
{
    using Cause = PageOutcome::Clearing::Cause;
    auto field = [&] { return std::string(page.fieldNames[clearing.field]) + " " + quoted(fields[clearing.field]); };
    switch (clearing.cause) {
    case Cause::NotANumber:
        return field() + " is not a number (it fails at character " + std::to_string(clearing.errorPos) + ")";
    case Cause::Zero: return field() + " reads as zero";
    case Cause::EqualEdges: return "the band edges FL and FH are equal";
    case Cause::NoDesign: return "|GAIN| is at least 2*Q*Q, so no MFB design exists";
    case Cause::None: break;
    }
    return "its fields give no result";
}

}  // namespace zentavo::cli
