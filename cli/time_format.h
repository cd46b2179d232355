// The time figures and the sensitivities as check, parts and cascade write
// them: lines of text in the user's language, or JSON.
#pragma once

#include "cli/report_format.h"

#include "circuit/analysis.h"

#include <string>

namespace zentavo::cli {

// `time` and `sensitivity` added to a report's JSON: {r1: {f0, q, g}, ...}
// for one stage, a list in signal order of {r1: {fl, fh, g}, ...} for a
// cascade; each stage's parts by its kind's keys.
void addTimeJson(Json &json, const circuit::Analysis &analysis);

// The same as lines of text; a cascade's indented under the whole.
std::string timeText(const circuit::Analysis &analysis);

}  // namespace zentavo::cli
