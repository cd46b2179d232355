// Reading and writing a section's word: its kind's prefix, then its parts in
// the kind's order.
#include "cli/section_words.h"

#include "cli/arguments.h"
#include "cli/quote.h"

#include "calc/numtext.h"
#include "circuit/section_kind.h"
#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

constexpr std::size_t kBandPassFields = 4;

struct WordKind {
    std::string_view prefix;
    SectionKind kind;
};

constexpr std::array<WordKind, 4> kWordKinds{{
    {"lp", SectionKind::MfbLowPass},
    {"hp", SectionKind::MfbHighPass},
    {"lp1", SectionKind::FirstOrderLowPass},
    {"hp1", SectionKind::FirstOrderHighPass},
}};

bool isWord(std::string_view field)
{
    return field.find(':') != std::string_view::npos;
}

// "R1,R2,R3,C1,C2", the parts a word of the kind lists.
std::string partList(const SectionModel &model)
{
    std::string names;
    for (const PartInfo &part : model.parts)
        names += (names.empty() ? "" : ",") + std::string(part.name);
    return names;
}

// kohm and nF as the fields take them, in 12 digits: a standard part reads
// back as itself, not as 4.700000000000001.
std::string pageUnits(double value, PartType type)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", type == PartType::Resistor ? value / 1e3 : value * 1e9);
    return text;
}

}  // namespace

bool isSectionWord(std::span<const std::string_view> group)
{
    return group.size() == 1 && isWord(group.front());
}

std::vector<std::span<const std::string_view>> sectionGroups(std::string_view command,
                                                             std::span<const std::string_view> fields)
{
    std::vector<std::span<const std::string_view>> groups;
    std::size_t at = 0;
    while (at < fields.size()) {
        std::size_t size = isWord(fields[at]) ? 1 : kBandPassFields;
        // A band-pass's four numbers, none of them a word.
        for (std::size_t i = 1; size == kBandPassFields && i < size; ++i)
            if (at + i >= fields.size() || isWord(fields[at + i]))
                size = 0;
        if (size == 0) {
            std::size_t numbers = 0;
            while (at + numbers < fields.size() && !isWord(fields[at + numbers]))
                ++numbers;
            throw UsageProblem{std::string(command)
                               + " takes each section as R1 R2 R3 C or as one word lp:, hp:, lp1: or hp1:; the "
                               + std::to_string(numbers) + " field texts from " + quoted(fields[at])
                               + " on are not a band-pass's four"};
        }
        groups.push_back(fields.subspan(at, size));
        at += size;
    }
    if (groups.empty())
        throw UsageProblem{std::string(command) + " takes field texts R1 R2 R3 C, one group per stage, got 0"};
    return groups;
}

Section readSectionWord(std::string_view word)
{
    const std::size_t colon = word.find(':');
    const std::string_view prefix = word.substr(0, colon);
    const auto kind = std::ranges::find(kWordKinds, prefix, &WordKind::prefix);
    if (kind == kWordKinds.end())
        throw UsageProblem{"the section " + quoted(word) + " has no kind lp:, hp:, lp1: or hp1:"};
    const SectionModel &model = modelOf(kind->kind);
    std::vector<std::string_view> texts;
    for (std::string_view rest = word.substr(colon + 1);;) {
        const std::size_t comma = rest.find(',');
        texts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    if (texts.size() != model.parts.size())
        throw UsageProblem{"the section " + quoted(word) + " gives " + std::to_string(texts.size())
                           + (texts.size() == 1 ? " value" : " values") + ", and " + std::string(prefix) + ": takes "
                           + std::to_string(model.parts.size()) + ": " + partList(model)};
    Section section;
    section.kind = kind->kind;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PartInfo &part = model.parts[i];
        const NumberRead read = readNumber(texts[i]);
        const std::string what = std::string(part.name) + " " + quoted(texts[i]) + " of " + quoted(word);
        if (read.errorPos != 0)
            throw UsageProblem{what + " is not a number"};
        if (!(read.value > 0))
            throw UsageProblem{what + " is not above zero"};
        section.values[i] =
            part.type == PartType::Resistor ? ohmFromKiloohm(read.value) : faradFromNanofarad(read.value);
        representable(section.values[i]);
    }
    return section;
}

std::string sectionArgument(const Section &section)
{
    const SectionModel &model = modelOf(section);
    const auto prefix = std::ranges::find(kWordKinds, section.kind, &WordKind::kind);
    if (prefix == kWordKinds.end()) {
        // The band-pass's fields: one C for its equal capacitors.
        return pageUnits(section["R1"], PartType::Resistor) + " " + pageUnits(section["R2"], PartType::Resistor) + " "
               + pageUnits(section["R3"], PartType::Resistor) + " " + pageUnits(section["C1"], PartType::Capacitor);
    }
    std::string text = std::string(prefix->prefix) + ":";
    for (std::size_t i = 0; i < section.size(); ++i)
        text += (i ? "," : "") + pageUnits(section.values[i], model.parts[i].type);
    return text;
}

}  // namespace zentavo::cli
