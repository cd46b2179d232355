// The built filter in time and which part moves what, as the figures' blocks:
// settling, burst rise and group delay, and a table of sensitivities with
// the largest of each figure marked.
#pragma once

#include "circuit/sensitivity.h"
#include "circuit/time_response.h"
#include "ui/response/figures.h"

#include <array>
#include <span>
#include <vector>

namespace zentavo::response {

// Follows the largest sensitivity of each figure.
inline constexpr char16_t kLargestMark[] = u" ◀";

FigureBlock timeBlock(const circuit::TimeFigures &figures);
// One stage's parts, named by its kind, against f0, Q and G.
FigureBlock sensitivityBlock(circuit::SectionKind kind,
                             const std::array<circuit::StageSensitivity, circuit::kPartCount> &parts);
// Each stage's parts, in signal order, against FL, FH and G; `stages` are
// the sections they are of.
FigureBlock sensitivityBlock(std::span<const circuit::Section> stages,
                             const std::vector<std::array<circuit::BandSensitivity, circuit::kPartCount>> &sensitivity);

}  // namespace zentavo::response
