// What the built filter adds to the signal, as a block of the figures: the
// noise in the band and over all frequencies, the SNR at full scale and the
// largest source.
#pragma once

#include "circuit/noise.h"
#include "ui/response/figures.h"

namespace zentavo::response {

// `stages` > 1 names the stage of the largest source.
FigureBlock noiseBlock(const circuit::NoiseFigures &figures, std::size_t stages);

}  // namespace zentavo::response
