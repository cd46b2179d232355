// The pages' units (kohm, nF) as SI values, and values as an engineer writes
// them: "4.7 pF", "1 MHz", "250 µohm".
#pragma once

#include "circuit/filter.h"

#include <string>
#include <string_view>

namespace zentavo::circuit {

// Both conversions are one correctly rounded operation: 100 nF is 1e-07.
inline double ohmFromKiloohm(double kohm)
{
    return kohm * 1e3;
}

inline double faradFromNanofarad(double nanofarad)
{
    return nanofarad / 1e9;
}

// The command line's noise units: en in nV/sqrt(Hz), in in pA/sqrt(Hz).
inline double voltsFromNanovolts(double nanovolts)
{
    return nanovolts * 1e-9;
}

inline double nanovoltsFromVolts(double volts)
{
    return volts / 1e-9;
}

inline double ampsFromPicoamps(double picoamps)
{
    return picoamps * 1e-12;
}

inline double picoampsFromAmps(double amps)
{
    return amps / 1e-12;
}

// The Frequency page's fields as a filter with equal capacitors.
Section partsFromPageUnits(double r1Kohm, double r2Kohm, double r3Kohm, double cNanofarad);

// Four significant digits at most, trailing zeros dropped, with the SI prefix
// (f ... T) that puts the mantissa in [1, 1000) and the unit: "4.7 pF",
// "1 µF", "1.002 kHz", "0 ohm"; beyond the prefixes an exponent, "1.5e-18 F".
// Never "0" for a non-zero value. More `digits` for a text read back.
std::string siText(double value, std::string_view unit, int digits = 4);

// The prefixed unit that writes `value` with one to three digits before the
// point, and what it stands for: {1e6, "MHz"} for 3.2e6 and "Hz".
struct ScaledUnit {
    double scale;
    std::string name;
};
ScaledUnit siUnitFor(double value, std::string_view unit);

// A plain number (gain, Q, A0) the same way without prefixes: "1.415",
// "14.15", "200000" (whole numbers below 10^7 in full), "1.4e+13", "0.0001".
std::string numberText(double value);

}  // namespace zentavo::circuit
