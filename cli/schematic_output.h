// --svg FILE of the commands that design a filter: the schematic of the
// chosen standard parts, the same drawing the response window shows.
#pragma once

#include "cli/arguments.h"

#include "circuit/filter.h"

#include <span>

namespace zentavo::cli {

// Writes the drawing of `stages` (signal order) to the file --svg names, when
// it names one; WriteFailed when the file cannot be written.
void writeSchematicOption(const Arguments &args, std::span<const circuit::Section> stages);

}  // namespace zentavo::cli
