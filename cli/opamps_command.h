// zentavo-calc opamps: the op-amp catalogue, built-in and the user's, as a
// text table or JSON.
#pragma once

#include "cli/arguments.h"
#include "cli/report_format.h"

#include "circuit/opamp_catalogue.h"

#include <array>
#include <span>
#include <string>

namespace zentavo::cli {

inline constexpr std::array<Option, 1> kOpampsOptions{Option::Json};

// A file the command cannot use: the exit status and the whole message.
struct FileProblem {
    int status;
    std::string text;
};

// The user's catalogue, opamps.tsv beside zentavo.ini as the window program
// beside zentavo-calc finds it (settings::settingsPath).
std::string userCataloguePath();

// The parts of the file at `path`: none when it does not exist. Throws
// FileProblem: kIoError when it cannot be read, kConfigError when it is not
// a catalogue (the path and line in the message).
std::vector<circuit::CatalogueOpAmp> readUserCatalogue(const std::string &path);

// `opamps --json`: one object per part, in SI units, null where unknown.
Json catalogueJson(std::span<const circuit::ListedOpAmp> parts);

// The table in the user's language; the user's parts marked, `userPath`
// named in the legend.
std::string catalogueText(std::span<const circuit::ListedOpAmp> parts, const std::string &userPath);

std::string runOpamps(const Arguments &args);

}  // namespace zentavo::cli
