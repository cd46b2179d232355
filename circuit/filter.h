// A built section's figures, and the inverting MFB band-pass's own: its
// parts and the Components page's design.
#pragma once

#include "circuit/section.h"

#include <optional>

namespace zentavo::circuit {

// Centre frequency and bandwidth in Hz, |gain| at the centre, quality factor.
struct Figures {
    double f0, b, g, q;
};

// With an ideal op-amp, from the kind's closed forms. Any positive parts; a
// figure beyond the double range is infinite or zero.
Figures idealFigures(const Section &section);

// The band-pass: R1 input to node X, R2 X to ground, C1 X to output, C2 X to
// the inverting input, R3 inverting input to output. Ohm and farad.
Section mfbBandPass(double r1, double r2, double r3, double c1, double c2);
Section equalCapacitors(double r1, double r2, double r3, double c);

// The Components page's design in SI units (edges in Hz, C in farad); nullopt
// when no such filter exists (2 Q Q <= |G|, equal edges, zero gain, C <= 0),
// decided as the page decides it. A part beyond the double range is infinite.
std::optional<Section> idealDesign(double fl, double fh, double gain, double c, double q);

// What a design asks for: f0 = |Q| B, B = |FH - FL|, |G|, |Q|.
Figures designTargets(double fl, double fh, double gain, double q);

}  // namespace zentavo::circuit
