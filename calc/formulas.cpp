#include "calc/formulas.h"

#include "calc/extended.h"

namespace zentavo::formulas {

using namespace ext;

// One statement per operation: C++ leaves the order of evaluating operands
// open; the first fault in the written order is the one reported.

double kiloToUnit(double kilo)
{
    return toDouble(mul(kilo, kThousand));
}

double nanoToUnit(double nano)
{
    return toDouble(mul(nano, kNano));
}

double centreFrequency(double r1, double r2, double r3, double c)
{
    const Ext sum = add(r1, r2);
    Ext product = mul(r1, r2);
    product = mul(product, r3);
    const Ext root = sqrt(div(sum, product));
    const Ext inverse = div(1, mul(kTwoPi, c));
    return toDouble(mul(root, inverse));
}

namespace {
// 1 / (pi * x * C): the bandwidth from R3, and R3 from the bandwidth.
double oneOverPiTimes(double x, double c)
{
    Ext t = mul(kPi, x);
    t = mul(t, c);
    return toDouble(div(1, t));
}
}  // namespace

double bandwidth(double r3, double c)
{
    return oneOverPiTimes(r3, c);
}

double gain(double r1, double r3)
{
    const Ext twice = mul(2, r1);
    return toDouble(div(r3, twice));
}

double qualityFactor(double r3, double c, double f0)
{
    Ext t = mul(kPi, r3);
    t = mul(t, c);
    t = mul(t, f0);
    return toDouble(t);
}

double bandWidthOfEdges(double fl, double fh)
{
    return toDouble(abs(sub(fl, fh)));
}

namespace {
// 2 * Q * Q - |G|, left to right.
Ext denominator(double g, double q)
{
    Ext t = mul(2, q);
    t = mul(t, q);
    return sub(t, abs(g));
}
}  // namespace

bool designExists(double g, double q)
{
    return denominator(g, q) > 0;
}

double feedbackResistor(double b, double c)
{
    return oneOverPiTimes(b, c);
}

double inputResistor(double r3, double g)
{
    const Ext twice = mul(2, g);
    return toDouble(abs(div(r3, twice)));
}

double shuntResistor(double g, double r1, double q)
{
    const Ext numerator = mul(abs(g), r1);
    const Ext divisor = denominator(g, q);
    return toDouble(div(numerator, divisor));
}

}  // namespace zentavo::formulas
