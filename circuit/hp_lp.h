// A band-pass of order 2N as a high-pass of order N at the low edge followed
// by a low-pass of order N at the high edge, from one prototype.
#pragma once

#include "circuit/cascade.h"
#include "circuit/pass_section.h"
#include "circuit/series.h"

#include <vector>

namespace zentavo::circuit {

// The prototype's factors 1 + a1 s + b1 s^2, a real pole first, then the
// pairs by ascending Q = sqrt(b1) / a1; empty when it is not valid.
std::vector<Factor> prototypeFactors(const Prototype &prototype);

// The narrowest fh / fl the form reaches with this prototype: both sides'
// corners together (or, for a large ripple, where the sides' ripple peaks
// meeting near the centre stop lifting the edge level).
double narrowestRatio(const Prototype &prototype);

// Corners: |H| of both sides is geometrically symmetric about sqrt(fl fh)
// whatever the corners' spread, so the corners are sqrt(fl fh) / r and
// sqrt(fl fh) r, and a bisection on ln r puts the whole's edges (where |H|
// is edgeLevel times its peak) on fl and fh together.
//
// Gains: the whole's peak over the peak at unit gains, K, is spread over
// the S sections: each high-pass MFB section takes the standard C2 nearest
// C / K^(1/S) that leaves its resistors buyable (its gain is C / C2, so it
// is quantised); the other sections share what is left equally
// (geometrically), except that a section whose buyable range ends below or
// above its share is held at that end and the rest share the remainder. The
// ranges: first-order high-pass R2 = k R1 within the resistor limits; MFB
// low-pass k at most 1e5 a1^2 / (4 b1) - 1, where C2 / C1 reaches
// 10 uF / 100 pF.
//
// Capacitors: C is C1 (and C3) of every high-pass section. Each low-pass
// section takes the standard C1 (and for an MFB one the least standard C2
// its gain allows) from 100 pF to 10 uF whose parts need the fewest values
// outside part_limits.h, then whose resistors lie least far from 10 kohm
// (worst |log10(R / 10 kohm)|): within 1 k ... 100 k whenever any choice is.
//
// Signal order: the high-pass side, then the low-pass side, each with its
// first-order section (odd N) first and then its pairs by ascending Q.
CascadeDesign designHighPassLowPass(const CascadeRequest &request);

// The standard values of a series from 100 pF to 10 uF, ascending.
std::vector<double> standardCapacitors(Series series);

}  // namespace zentavo::circuit
