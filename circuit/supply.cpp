// The supply's rails against an op-amp's swing, input range and supply range.
#include "circuit/supply.h"

#include <algorithm>
#include <cmath>

namespace zentavo::circuit {
namespace {

// Inside both ends: false when beyond an end that is known, true only when
// both are known.
std::optional<bool> inside(double value, const VoltageSpan &span)
{
    if ((span.low && value < *span.low) || (span.high && value > *span.high))
        return false;
    if (span.low && span.high)
        return true;
    return std::nullopt;
}

}  // namespace

Supply dualSupply(double v)
{
    return {v, -v, 0};
}

Supply singleSupply(double v, std::optional<double> vref)
{
    return {v, 0, vref.value_or(v / 2)};
}

SupplyLimits supplyLimits(const OpAmp &opamp, const Supply &supply)
{
    SupplyLimits limits{};
    limits.swingKnown = opamp.swingLow.has_value() && opamp.swingHigh.has_value();
    limits.outputLow = supply.vMinus + opamp.swingLow.value_or(0);
    limits.outputHigh = supply.vPlus - opamp.swingHigh.value_or(0);
    limits.outputPeak = std::min(limits.outputHigh - supply.vref, supply.vref - limits.outputLow);

    if (opamp.inputLow)
        limits.input.low = supply.vMinus + *opamp.inputLow;
    if (opamp.inputHigh)
        limits.input.high = supply.vPlus - *opamp.inputHigh;
    limits.inputOk = inside(supply.vref, limits.input);
    limits.supplyRange = {opamp.supplyMin, opamp.supplyMax};
    limits.supplyOk = inside(supply.total(), limits.supplyRange);
    return limits;
}

std::optional<double> swingHeadroomDb(const StageHeadroom &node, const SupplyLimits &limits)
{
    if (!(limits.outputPeak > 0))
        return std::nullopt;
    return 20 * std::log10(limits.outputPeak / node.peakVoltage);
}

std::vector<std::optional<double>> swingHeadroomDb(std::span<const StageHeadroom> nodes, const SupplyLimits &limits)
{
    std::vector<std::optional<double>> headroom;
    for (const StageHeadroom &node : nodes)
        headroom.push_back(swingHeadroomDb(node, limits));
    return headroom;
}

}  // namespace zentavo::circuit
