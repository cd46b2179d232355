// zentavo-calc's built-filter commands: parts, check, response, netlist, step
// and cascade.
#pragma once

#include "cli/arguments.h"
#include "cli/output.h"

#include "circuit/filter.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo::cli {

// What a command writes and returns; with status kUsage, `err` holds the
// problem and the caller adds the usage.
struct CommandOutput {
    int status = 0;
    std::string out, err;
    Rows rows = {};  // after `out`, made as they are written
};

// The fields as groups of R1 R2 R3 C, one per stage in signal order, each
// read as the Frequency page reads it, in SI units.
std::vector<circuit::Section> readStagesOf(std::string_view command, const Arguments &args);

bool isCircuitCommand(std::string_view name);

// "parts SERIES FL FH ..." style synopses, one per line.
std::string circuitSynopses();

// What each command does, for --help: each row's paragraph in the table's order.
std::string circuitHelp();

// Runs command `name` on the arguments after it.
CommandOutput runCircuitCommand(std::string_view name, std::span<const std::string_view> args);

}  // namespace zentavo::cli
