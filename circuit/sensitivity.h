// Which part moves which figure, and how much: S = d ln(figure) / d ln(part),
// so that a part off by 1 % moves the figure by about S %.
#pragma once

#include "circuit/filter.h"
#include "circuit/prototype.h"
#include "circuit/section_kind.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

// One entry per part of a section, in its kind's order (modelOf(kind).parts
// names them: the band-pass's R1, R2, R3, C1, C2); zero past its last part.
inline constexpr std::size_t kPartCount = kMaxSectionParts;

// The kind's closed forms where it has them, for any positive parts.
std::array<StageSensitivity, kPartCount> stageSensitivities(const Section &section);

// Of a cascade's realised edges and peak gain (edges as realisedCascade
// finds them for `prototype`).
struct BandSensitivity {
    double fl, fh, g;
};

// Every part of every stage, stages in signal order: central differences on
// the realised figures.
std::vector<std::array<BandSensitivity, kPartCount>> cascadeSensitivities(std::span<const Section> stages,
                                                                          const Prototype &prototype);

// The part to tighten first: which of a column's sensitivities have the
// largest magnitude as shown with `decimals` decimals. Cells that read alike
// are marked alike; none when every cell reads as zero.
std::vector<bool> largestShown(std::span<const double> column, int decimals);

}  // namespace zentavo::circuit
