// Parts no shop sells, as zentavo-calc reports them: a sentence each in the
// text output, "warnings" in JSON. They never change the exit status.
#pragma once

#include "cli/report_format.h"

#include "circuit/part_limits.h"

#include <span>
#include <string>

namespace zentavo::cli {

// One line per warning, `indent` before each, in the user's language.
std::string warningsText(std::span<const circuit::PartWarning> warnings, const std::string &indent = {});

// [{"stage": 2, "part": "r2", "value": 8.2e12, "reason": "..."}], "stage"
// only for a stage of a cascade; the reason in English.
Json warningsJson(std::span<const circuit::PartWarning> warnings);

}  // namespace zentavo::cli
