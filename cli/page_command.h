// What zentavo-calc knows about each calculation page: its command name, the
// fields it takes and how its results are shown.
#pragma once

#include "calc/pages.h"

#include <span>
#include <string>
#include <string_view>

namespace zentavo::cli {

inline constexpr std::size_t kMaxFieldCount = 5;

struct PageCommand {
    std::string_view name;                         // as typed: "frequency"
    std::span<const std::string_view> fieldNames;  // in reading order: "R1", ...
    std::span<const char *const> captions;         // in writing order, untranslated: "Frekvencia:", ...
    PageOutcome (*calculate)(std::span<const std::string_view> fields);  // fieldNames.size() fields

    std::size_t fieldCount() const { return fieldNames.size(); }
};

const PageCommand *findPageCommand(std::string_view name);

// "frequency R1 R2 R3 C" style synopses, one per line.
std::string pageSynopses();

// What the pages' commands do, for --help.
std::string pageHelp();

// Why the page cleared, as the end of a sentence: "R2 \"2,49\" is not a
// number (it fails at character 2)".
std::string clearReason(const PageCommand &page, std::span<const std::string_view> fields,
                        const PageOutcome::Clearing &clearing);

}  // namespace zentavo::cli
