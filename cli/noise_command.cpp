// The noise command: the built stages read as check and response read them,
// then the noise engine, written as text, JSON or CSV.
#include "cli/noise_command.h"

#include "cli/circuit_command.h"
#include "cli/opamp_options.h"
#include "cli/quote.h"
#include "cli/translated.h"

#include "calc/numtext.h"
#include "circuit/response.h"
#include "circuit/units.h"

#include <cmath>
#include <vector>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

constexpr double kAbsoluteZeroC = -273.15;

double readTemperature(const Arguments &args)
{
    const std::optional<std::string_view> &text = args[Option::Temperature];
    if (!text)
        return kDefaultTemperatureC;
    const NumberRead read = readNumber(*text);
    if (read.errorPos != 0 || !std::isfinite(read.value) || !(read.value > kAbsoluteZeroC))
        throw UsageProblem{"--temp " + quoted(*text) + " is not a temperature above -273.15 C"};
    return read.value;
}

NoiseInputs readInputs(const Arguments &args)
{
    NoiseInputs inputs;
    inputs.temperatureC = readTemperature(args);
    inputs.fullScale = optionNumber(args, Option::FullScale, kDefaultFullScale);
    inputs.from = optionalNumber(args, Option::From);
    inputs.to = optionalNumber(args, Option::To);
    return inputs;
}

Json bandJson(const NoiseBand &band)
{
    return {{"from", band.from}, {"to", band.to}, {"rms", band.rms}};
}

std::string densityText(double value)
{
    return siText(value, "V/√Hz");
}

// A row per point of the sweep: the total, then each stage's sources.
struct NoiseCsv {
    std::vector<Section> stages;
    OpAmp opamp;
    NoiseInputs inputs;
    SweepRange range;

    // Before the first row is written.
    void check() const
    {
        noiseEach(stages, opamp, inputs, range, [](const NoisePoint &p) {
            if (!std::isfinite(p.density.total))
                overflow();
        });
    }

    void operator()(BlockWriter &out) const
    {
        std::string row = "f_hz,total";
        for (std::size_t i = 0; i < stages.size(); ++i)
            for (std::string_view key : noiseSources(stages[i].kind))
                row.append(",").append(std::to_string(i + 1)).append(".").append(key);
        row += "\n";
        out.add(row);
        noiseEach(stages, opamp, inputs, range, [&](const NoisePoint &p) {
            row.assign(shortestDecimal(p.frequency)).append(",").append(decimal(p.density.total));
            for (std::size_t i = 0; i < stages.size(); ++i)
                for (std::size_t s = 0; s < noiseSources(stages[i].kind).size(); ++s)
                    row.append(",").append(decimal(p.density.stages[i][s]));
            row += "\n";
            out.add(row);
        });
    }
};

// An end the user gave is theirs to fix; one that follows from the filter
// and leaves the range is a fault (a low-pass's band starts at 0 Hz). `what`
// is "band" or "sweep".
void requireEnds(double from, double to, const NoiseInputs &inputs, const std::string &what)
{
    if (!inputs.from && from != 0)
        representable(from);
    if (!inputs.to)
        representable(to);
    if (!(from < to))
        throw UsageProblem{"the " + what + " must run from a lower to a higher frequency"};
}

CommandText curvesOutput(std::span<const Section> stages, const OpAmp &opamp, const NoiseInputs &inputs, int points)
{
    const SweepRange fallback = defaultSweep(stages);
    const SweepRange range{inputs.from.value_or(fallback.from), inputs.to.value_or(fallback.to), points};
    requireEnds(range.from, range.to, inputs, "sweep");
    if (!SweepGrid(range).rises())
        throw UsageProblem{"the sweep from " + shortestDecimal(range.from) + " to " + shortestDecimal(range.to)
                           + " Hz is too narrow for " + std::to_string(points) + " points"};
    const NoiseCsv csv{{stages.begin(), stages.end()}, opamp, inputs, range};
    csv.check();
    return Rows(csv);
}

}  // namespace

OpAmp readOpAmpNoise(const Arguments &args, OpAmp opamp)
{
    ChosenOpAmp chosen{opamp, {}, {}};
    readNoiseFigures(args, chosen);
    return chosen.opamp;
}

Json noiseJson(const NoiseFigures &figures, const NoiseInputs &inputs, const OpAmp &opamp)
{
    Json sources = Json::array();
    for (std::size_t i = 0; i < figures.atFm.stages.size(); ++i) {
        const std::span<const std::string_view> keys = figures.sourceKeys[i];
        for (std::size_t s = 0; s < keys.size(); ++s)
            sources.push_back(
                {{"stage", i + 1}, {"source", std::string(keys[s])}, {"density", figures.atFm.stages[i][s]}});
    }
    return {{"temperature_c", inputs.temperatureC},
            {"en", opamp.en},
            {"in", opamp.in},
            {"gbw", opamp.gbw},
            {"a0", opamp.a0},
            {"fm", figures.fm},
            {"density_at_fm", {{"total", figures.atFm.total}, {"sources", std::move(sources)}}},
            {"band", bandJson(figures.band)},
            {"wideband", bandJson(figures.wideband)},
            {"input_referred_at_fm", figures.inputReferredAtFm},
            {"full_scale", inputs.fullScale},
            {"snr_db", figures.snrDb},
            {"resistor_floor", figures.resistorFloor}};
}

std::string noiseText(const NoiseFigures &figures, const NoiseInputs &inputs, const OpAmp &opamp)
{
    Lines lines;
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Hőmérséklet"), numberText(inputs.temperatureC) + " °C");
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő feszültségzaja"), densityText(opamp.en));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő áramzaja"), siText(opamp.in, "A/√Hz"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő GBW"), siText(opamp.gbw, "Hz"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Műveleti erősítő nyílthurkú erősítése"), numberText(opamp.a0));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Középfrekvencia"), siText(figures.fm, "Hz"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Kimeneti zajsűrűség fm-en"), densityText(figures.atFm.total));
    std::string text = lines.text();
    for (std::size_t i = 0; i < figures.atFm.stages.size(); ++i) {
        const std::span<const std::string_view> keys = figures.sourceKeys[i];
        for (std::size_t s = 0; s < keys.size(); ++s)
            text += "  "
                    + translated(QT_TRANSLATE_NOOP("zentavo-calc", "%1. fokozat, %2"),
                                 {std::to_string(i + 1), std::string(keys[s])})
                    + ": " + densityText(figures.atFm.stages[i][s]) + "\n";
    }
    Lines band;
    const auto span = [](const NoiseBand &b) { return siText(b.from, "Hz") + " … " + siText(b.to, "Hz"); };
    band.addRow(kNoiseFigures[0].row,
                rowText(kNoiseFigures[0].row, figures.band.rms) + " (" + span(figures.band) + ")");
    band.addRow(kNoiseFigures[1].row,
                rowText(kNoiseFigures[1].row, figures.wideband.rms) + " (" + span(figures.wideband) + ")");
    band.add(QT_TRANSLATE_NOOP("zentavo-calc", "Legnagyobb zajforrás a sávban"),
             translated(QT_TRANSLATE_NOOP("zentavo-calc", "%1. fokozat, %2"),
                        {std::to_string(figures.largestStage + 1), std::string(figures.largestSource)}));
    band.add(QT_TRANSLATE_NOOP("zentavo-calc", "Bemenetre vonatkoztatott zajsűrűség fm-en"),
             densityText(figures.inputReferredAtFm));
    band.add(QT_TRANSLATE_NOOP("zentavo-calc", "Teljes kivezérlés"), siText(inputs.fullScale, "V") + " rms");
    band.addRow(kNoiseFigures[2].row, rowText(kNoiseFigures[2].row, figures.snrDb));
    band.add(QT_TRANSLATE_NOOP("zentavo-calc", "Az ellenállások zaja minden frekvencián, ideális műveleti erősítővel"),
             siText(figures.resistorFloor, "V") + " rms");
    return text + band.text();
}

CommandText runNoise(const Arguments &args)
{
    ChosenOpAmp chosen = readChosenOpAmp(args);
    readNoiseFigures(args, chosen);
    const OpAmp &opamp = chosen.opamp;
    const NoiseInputs inputs = readInputs(args);
    if (args[Option::Json] && args[Option::Csv])
        throw UsageProblem{"noise writes --json or --csv, not both"};
    if (args[Option::Points] && !args[Option::Csv])
        throw UsageProblem{"--points belongs to noise --csv"};
    const int points = readPoints(args, defaultSweep(1).points);
    const std::vector<Section> stages = readStagesOf("noise", args);
    if (args[Option::Csv])
        return curvesOutput(stages, opamp, inputs, points);
    const NoiseFigures figures = noiseFigures(stages, opamp, inputs);
    requireEnds(figures.band.from, figures.band.to, inputs, "band");
    Json json = noiseJson(figures, inputs, opamp);
    if (!chosen.name.empty())
        json["opamp"] = opAmpNameJson(chosen);
    if (!allFinite(json))
        overflow();
    return args[Option::Json] ? json.dump(2) + "\n" : opAmpNameText(chosen) + noiseText(figures, inputs, opamp);
}

}  // namespace zentavo::cli
