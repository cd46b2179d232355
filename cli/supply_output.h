// The supply's and the op-amp fit's text and JSON, which parts, check and
// cascade write alike.
#pragma once

#include "cli/report_format.h"

#include "circuit/analysis.h"
#include "circuit/opamp_fit.h"
#include "circuit/supply.h"

#include <optional>
#include <span>
#include <string>

namespace zentavo::cli {

// The rails and Vref, where the output and the input reach, and a sentence
// for each limit the supply breaks; `indent` before each line.
std::string supplyText(const circuit::Supply &supply, const circuit::SupplyLimits &limits,
                       const std::string &indent = {});

// {"v_plus", "v_minus", "vref", "output": {"low", "high", "swing_known"},
// "input_range": {"low", "high"}, "warnings": [English sentences]}.
Json supplyJson(const circuit::Supply &supply, const circuit::SupplyLimits &limits);

// "+1.250 dB", or "—" when the output has no room.
std::string swingHeadroomText(const std::optional<double> &db);

// The analysis's fit: the table, the best first, and what each check means.
std::string fitText(const circuit::Analysis &a);

// [{"name", "fits", "checks": [{"what", "ok", "need", "have"}], "defaulted",
// "band_noise", "snr_db"}]; a range's "have" is [low, high].
Json fitJson(std::span<const circuit::PartFit> fits);

// The keys a report's JSON ends with: time and sensitivity, the fit when
// asked for, and the warnings; beyond the double range, an overflow.
void closeReportJson(Json &json, const circuit::Analysis &a);

}  // namespace zentavo::cli
