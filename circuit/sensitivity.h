// Which part moves which figure, and how much: S = d ln(figure) / d ln(part),
// so that a part off by 1 % moves the figure by about S %.
#pragma once

#include "circuit/filter.h"
#include "circuit/prototype.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

// In this order everywhere: R1, R2, R3, C1 (from the middle node to the
// output), C2 (from the middle node to the inverting input).
inline constexpr std::size_t kPartCount = 5;
inline constexpr std::array<std::string_view, kPartCount> kPartNames{"R1", "R2", "R3", "C1", "C2"};

// Of one stage's f0, Q and peak gain.
struct StageSensitivity {
    double f0, q, g;
};

// The closed forms, for any positive parts.
std::array<StageSensitivity, kPartCount> stageSensitivities(const Parts &parts);

// Of a cascade's realised edges and peak gain (edges as realisedCascade
// finds them for `prototype`).
struct BandSensitivity {
    double fl, fh, g;
};

// Every part of every stage, stages in signal order: central differences on
// the realised figures.
std::vector<std::array<BandSensitivity, kPartCount>> cascadeSensitivities(std::span<const Parts> stages,
                                                                          const Prototype &prototype);

// The part to tighten first: which of a column's sensitivities have the
// largest magnitude as shown with `decimals` decimals. Cells that read alike
// are marked alike; none when every cell reads as zero.
std::vector<bool> largestShown(std::span<const double> column, int decimals);

}  // namespace zentavo::circuit
