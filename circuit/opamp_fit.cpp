// Each catalogue part through the same analyses the commands report: the
// GBW search with its A0, the node peaks and slew with its GBW, the noise
// with its en and in.
#include "circuit/opamp_fit.h"

#include "circuit/headroom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo::circuit {
namespace {

constexpr std::array<std::string_view, 7> kCheckKeys{"gbw", "a0", "slew", "swing", "input_range", "supply", "noise"};

// At least `need`: unknown without `have`.
FitVerdict atLeast(FitCheck what, std::optional<double> need, std::optional<double> have)
{
    FitVerdict verdict{what, std::nullopt, need, have, {}};
    if (have)
        verdict.ok = need.has_value() && *have >= *need;
    return verdict;
}

double largestA0Needed(std::span<const Section> stages)
{
    double need = 0;
    for (const Section &s : stages)
        need = std::max(need, a0Needed(s));
    return need;
}

std::vector<FitVerdict> supplyChecks(const OpAmp &opamp, const Supply &supply, double peakVoltage)
{
    const SupplyLimits limits = supplyLimits(opamp, supply);
    FitVerdict swing = atLeast(FitCheck::Swing, peakVoltage, limits.outputPeak);
    if (!limits.swingKnown)
        swing.ok.reset();
    const FitVerdict input{FitCheck::InputRange, limits.inputOk, supply.vref, std::nullopt, limits.input};
    const FitVerdict range{FitCheck::Supply, limits.supplyOk, supply.total(), std::nullopt, limits.supplyRange};
    return {swing, input, range};
}

PartFit fitOf(const CatalogueOpAmp &part, const FitRequirements &r, double a0Need)
{
    const CatalogueModel model = opAmpOf(part);
    const OpAmp &opamp = model.opamp;
    PartFit fit{part.name, false, {}, model.defaulted, 0, 0};

    const std::optional<double> gbwNeed = part.a0 ? r.gbwNeeded(*part.a0) : std::nullopt;
    FitVerdict gbw = atLeast(FitCheck::Gbw, gbwNeed && std::isfinite(*gbwNeed) ? gbwNeed : std::nullopt, part.gbw);
    // Without its A0 no GBW can be judged.
    if (!part.a0)
        gbw.ok.reset();
    fit.checks.push_back(gbw);
    fit.checks.push_back(atLeast(FitCheck::A0, a0Need, part.a0));

    const std::vector<StageHeadroom> nodes = stageHeadroom(r.stages, opamp, r.noise.fullScale);
    double slew = 0, peak = 0;
    for (const StageHeadroom &node : nodes) {
        slew = std::max(slew, node.slewNeeded);
        peak = std::max(peak, node.peakVoltage);
    }
    fit.checks.push_back(atLeast(FitCheck::Slew, slew, part.slew));
    if (r.supply)
        for (const FitVerdict &v : supplyChecks(opamp, *r.supply, peak))
            fit.checks.push_back(v);

    const NoiseFigures noise = noiseFigures(r.stages, opamp, r.noise);
    fit.bandNoise = noise.band.rms;
    fit.snrDb = noise.snrDb;
    if (r.snrDb)
        fit.checks.push_back(
            atLeast(FitCheck::Noise, r.snrDb, part.en && part.in ? std::optional(noise.snrDb) : std::nullopt));
    fit.fits = std::ranges::all_of(fit.checks, [](const FitVerdict &v) { return v.ok == true; });
    return fit;
}

std::size_t countOf(const PartFit &fit, std::optional<bool> ok)
{
    return std::size_t(std::ranges::count(fit.checks, ok, &FitVerdict::ok));
}

}  // namespace

std::string_view fitCheckKey(FitCheck check)
{
    return kCheckKeys[static_cast<std::size_t>(check)];
}

std::vector<PartFit> fitParts(std::span<const ListedOpAmp> parts, const FitRequirements &requirements)
{
    const double a0Need = largestA0Needed(requirements.stages);
    std::vector<PartFit> fits;
    for (const ListedOpAmp &listed : parts)
        fits.push_back(fitOf(listed.part, requirements, a0Need));
    std::ranges::stable_sort(fits, [](const PartFit &a, const PartFit &b) {
        if (a.fits != b.fits)
            return a.fits;
        const std::size_t failedA = countOf(a, false), failedB = countOf(b, false);
        if (failedA != failedB)
            return failedA < failedB;
        const std::size_t unknownA = countOf(a, std::nullopt), unknownB = countOf(b, std::nullopt);
        if (unknownA != unknownB)
            return unknownA < unknownB;
        return a.snrDb > b.snrDb;
    });
    return fits;
}

}  // namespace zentavo::circuit
