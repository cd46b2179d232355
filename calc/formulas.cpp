#include "calc/formulas.h"

#include "calc/extended.h"

namespace zentavo::formulas {

using namespace ext;

// One statement per operation: C++ leaves the order of evaluating operands
// open; the first fault in the written order is the one reported.

double KiloToUnit(double kilo) { return ToDouble(Mul(kilo, kThousand)); }

double NanoToUnit(double nano) { return ToDouble(Mul(nano, kNano)); }

double CentreFrequency(double r1, double r2, double r3, double c) {
    const Ext sum = Add(r1, r2);
    Ext product = Mul(r1, r2);
    product = Mul(product, r3);
    const Ext root = Sqrt(Div(sum, product));
    const Ext inverse = Div(1, Mul(kTwoPi, c));
    return ToDouble(Mul(root, inverse));
}

namespace {
// 1 / (pi * x * C): the bandwidth from R3, and R3 from the bandwidth.
double OneOverPiTimes(double x, double c) {
    Ext t = Mul(kPi, x);
    t = Mul(t, c);
    return ToDouble(Div(1, t));
}
} // namespace

double Bandwidth(double r3, double c) { return OneOverPiTimes(r3, c); }

double Gain(double r1, double r3) {
    const Ext twice = Mul(2, r1);
    return ToDouble(Div(r3, twice));
}

double QualityFactor(double r3, double c, double f0) {
    Ext t = Mul(kPi, r3);
    t = Mul(t, c);
    t = Mul(t, f0);
    return ToDouble(t);
}

double BandWidthOfEdges(double fl, double fh) { return ToDouble(Abs(Sub(fl, fh))); }

namespace {
// 2 * Q * Q - |G|, left to right.
Ext Denominator(double g, double q) {
    Ext t = Mul(2, q);
    t = Mul(t, q);
    return Sub(t, Abs(g));
}
} // namespace

bool DesignExists(double g, double q) { return Denominator(g, q) > 0; }

double FeedbackResistor(double b, double c) { return OneOverPiTimes(b, c); }

double InputResistor(double r3, double g) {
    const Ext twice = Mul(2, g);
    return ToDouble(Abs(Div(r3, twice)));
}

double ShuntResistor(double g, double r1, double q) {
    const Ext numerator = Mul(Abs(g), r1);
    const Ext denominator = Denominator(g, q);
    return ToDouble(Div(numerator, denominator));
}

} // namespace zentavo::formulas
