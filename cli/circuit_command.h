// zentavo-calc's built-filter commands: parts, check, response, netlist and cascade.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zentavo::cli {

// What a command writes and returns; with status kUsage, `err` holds the
// problem and the caller adds the usage.
struct CommandOutput {
    int status = 0;
    std::string out, err;
};

bool isCircuitCommand(std::string_view name);

// "parts SERIES FL FH ..." style synopses, one per line.
std::string circuitSynopses();

// Runs command `name` on the arguments after it.
CommandOutput runCircuitCommand(std::string_view name, std::span<const std::string_view> args);

}  // namespace zentavo::cli
