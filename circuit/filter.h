// The inverting MFB band-pass as built: five parts in SI units and the
// closed-form figures an ideal op-amp gives them.
#pragma once

#include <optional>

namespace zentavo::circuit {

// R1 input to node X, R2 X to ground, C1 X to output, C2 X to the inverting
// input, R3 inverting input to output. Ohm and farad.
struct Parts {
    double r1, r2, r3, c1, c2;
};

// Centre frequency and bandwidth in Hz, |gain| at the centre, quality factor.
struct Figures {
    double f0, b, g, q;
};

// Any positive parts; a figure beyond the double range is infinite or zero.
Figures idealFigures(const Parts &parts);

Parts equalCapacitors(double r1, double r2, double r3, double c);

// The Components page's design in SI units (edges in Hz, C in farad); nullopt
// when no such filter exists (2 Q Q <= |G|, equal edges, zero gain, C <= 0),
// decided as the page decides it. A part beyond the double range is infinite.
std::optional<Parts> idealDesign(double fl, double fh, double gain, double c, double q);

// What a design asks for: f0 = |Q| B, B = |FH - FL|, |G|, |Q|.
Figures designTargets(double fl, double fh, double gain, double q);

}  // namespace zentavo::circuit
