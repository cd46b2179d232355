// A built section on the command line: a band-pass as four numbers R1 R2 R3
// C, any other kind as one word "lp:R1,R2,R3,C1,C2" (kohm and nF).
#pragma once

#include "circuit/section.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo::cli {

// The field texts of each section: four for a band-pass, one for a word.
std::vector<std::span<const std::string_view>> sectionGroups(std::string_view command,
                                                             std::span<const std::string_view> fields);

// Whether a group is a word rather than a band-pass's four numbers.
bool isSectionWord(std::span<const std::string_view> group);

// A word's section in SI units; a usage problem, naming the word, for an
// unknown kind, the wrong count of parts, a non-number or a part not above zero.
circuit::Section readSectionWord(std::string_view word);

// The section as this command line reads it: "10 20 30 10", "lp:10,20,30,4.7,1".
std::string sectionArgument(const circuit::Section &section);

}  // namespace zentavo::cli
