// The numeric formulas of the two pages, on doubles: each evaluated in
// extended precision, left to right, its result stored as a double. Any of them may throw
// ArithmeticFault. Internal to calc/ (used by pages.cpp and the tests).
#pragma once

namespace zentavo::formulas {

// Scalings of a field's value, each product stored as a double.
double kiloToUnit(double kilo);  // x * 1000
double nanoToUnit(double nano);  // x * 10^-9 (extended factor)

// Frequency page (analysis), SI units (ohm, farad).
double centreFrequency(double r1, double r2, double r3, double c);  // sqrt((R1+R2)/(R1*R2*R3)) * (1/(2pi*C))
double bandwidth(double r3, double c);                              // 1/(pi*R3*C)
double gain(double r1, double r3);                                  // R3/(2*R1)
double qualityFactor(double r3, double c, double f0);               // pi*R3*C*f0

// Components page (design), SI units.
double bandWidthOfEdges(double fl, double fh);        // |fL - fH|
bool designExists(double g, double q);                // 2*Q*Q - |G| > 0
double feedbackResistor(double b, double c);          // R3 := 1/(pi*B*C)
double inputResistor(double r3, double g);            // R1 := |R3/(2*G)|
double shuntResistor(double g, double r1, double q);  // R2 := (|G|*R1)/(2*Q*Q-|G|)

}  // namespace zentavo::formulas
