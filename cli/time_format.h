// The time figures and the sensitivities as check, parts and cascade write
// them: lines of text in the user's language, or JSON.
#pragma once

#include "cli/report_format.h"

#include "circuit/filter.h"
#include "circuit/prototype.h"
#include "circuit/sensitivity.h"
#include "circuit/time_response.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace zentavo::cli {

// One stage's, from its parts as built.
struct StageTime {
    circuit::TimeFigures figures;
    circuit::SectionKind kind;  // whose parts the sensitivities are
    std::array<circuit::StageSensitivity, circuit::kPartCount> sensitivity;
};

StageTime stageTime(const circuit::Section &parts);

// A cascade's, its edges as the prototype defines them.
struct CascadeTime {
    circuit::TimeFigures figures;
    std::vector<circuit::SectionKind> kinds;  // each stage's, signal order
    std::vector<std::array<circuit::BandSensitivity, circuit::kPartCount>> sensitivity;
};

CascadeTime cascadeTime(std::span<const circuit::Section> stages, const circuit::Prototype &prototype);

// `time` and `sensitivity` added to a report's JSON: {r1: {f0, q, g}, ...}
// for one stage, a list in signal order of {r1: {fl, fh, g}, ...} for a
// cascade; each stage's parts by its kind's keys.
void addTimeJson(Json &json, const StageTime &time);
void addTimeJson(Json &json, const CascadeTime &time);

// The same as lines of text; a cascade's indented under the whole.
std::string timeText(const StageTime &time);
std::string timeText(const CascadeTime &time);

}  // namespace zentavo::cli
