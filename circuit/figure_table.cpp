// The rows of the figures both the command line and the window show.
#include "circuit/figure_table.h"

#include "circuit/section_kind.h"

namespace zentavo::circuit {

namespace {

constexpr FigureRow kSnrRow{
    "noise.snr", QT_TRANSLATE_NOOP("Figures", "Jel-zaj viszony"), "dB", FigureFormat::Fixed, 3, "", "snr_db"};

// The tolerance's and the errors' percentages.
constexpr FigureRow percentRow(std::string_view key, const char *caption, std::string_view jsonKey)
{
    return {key, caption, "%", FigureFormat::Signed, 3, "", jsonKey};
}

constexpr const char *kFrequency = QT_TRANSLATE_NOOP("Figures", "Frekvencia");
constexpr const char *kCorner = QT_TRANSLATE_NOOP("Figures", "Törésponti frekvencia");
constexpr const char *kBandwidth = QT_TRANSLATE_NOOP("Figures", "Sávszélesség");
constexpr const char *kGain = QT_TRANSLATE_NOOP("Figures", "Erősítés");
constexpr const char *kQuality = QT_TRANSLATE_NOOP("Figures", "Jósági tényező");
constexpr const char *kLowEdge = QT_TRANSLATE_NOOP("Figures", "Alsó határ");
constexpr const char *kHighEdge = QT_TRANSLATE_NOOP("Figures", "Felső határ");

}  // namespace

const std::array<FigureOf<TimeFigures>, 4> kTimeFigures{{
    {{"time.settle", QT_TRANSLATE_NOOP("Figures", "Beállási idő (1 %)"), "s", FigureFormat::Si, 0, "", "settle_s"},
     [](const TimeFigures &f) { return f.settle; }},
    {{"time.burst", QT_TRANSLATE_NOOP("Figures", "Szinuszcsomag felfutási ideje (90 %)"), "s", FigureFormat::Si, 0, "",
      "burst_rise_s"},
     [](const TimeFigures &f) { return f.burstRise; }},
    {{"time.delay", QT_TRANSLATE_NOOP("Figures", "Csoportkésleltetés a középfrekvencián"), "s", FigureFormat::Si, 0, "",
      "group_delay_s"},
     [](const TimeFigures &f) { return f.groupDelay; }},
    {{"time.variation", QT_TRANSLATE_NOOP("Figures", "Csoportkésleltetés ingadozása a sávban"), "s", FigureFormat::Si,
      0, "", "group_delay_variation_s"},
     [](const TimeFigures &f) { return f.groupDelayVariation; }},
}};

const std::array<FigureOf<NoiseFigures>, 3> kNoiseFigures{{
    {{"noise.band", QT_TRANSLATE_NOOP("Figures", "Zaj a sávban"), "V", FigureFormat::Si, 0, " rms", "band"},
     [](const NoiseFigures &f) { return f.band.rms; }},
    {{"noise.wideband", QT_TRANSLATE_NOOP("Figures", "Szélessávú zaj"), "V", FigureFormat::Si, 0, " rms", "wideband"},
     [](const NoiseFigures &f) { return f.wideband.rms; }},
    {kSnrRow, [](const NoiseFigures &f) { return f.snrDb; }},
}};

const std::array<FigureOf<Figures>, 4> kFilterFigures{{
    {{"f0", kFrequency, "Hz", FigureFormat::Si, 0, "", "f0"}, [](const Figures &f) { return f.f0; }},
    {{"b", kBandwidth, "Hz", FigureFormat::Si, 0, "", "b"}, [](const Figures &f) { return f.b; }},
    {{"g", kGain, "", FigureFormat::Plain, 0, "", "g"}, [](const Figures &f) { return f.g; }},
    {{"q", kQuality, "", FigureFormat::Plain, 0, "", "q"}, [](const Figures &f) { return f.q; }},
}};

const FigureOf<Figures> kCornerFigure{{"corner", kCorner, "Hz", FigureFormat::Si, 0, "", "f0"},
                                      [](const Figures &f) { return f.f0; }};

namespace {

bool isBandPass(SectionKind kind)
{
    return modelOf(kind).response == Response::BandPass;
}

}  // namespace

std::vector<FigureOf<Figures>> filterFigures(SectionKind kind)
{
    if (isBandPass(kind))
        return {kFilterFigures.begin(), kFilterFigures.end()};
    return {kCornerFigure, kFilterFigures[2], kFilterFigures[3]};
}

std::vector<FigureOf<Figures>> stageFigures(SectionKind kind)
{
    return {filterFigures(kind).front(), kFilterFigures[3], kFilterFigures[2]};
}

const FigureRow kErrorPercent = percentRow("error", QT_TRANSLATE_NOOP("Figures", "Eltérés"), "error_percent");

const std::array<FigureOf<Deviations, Range>, 3> kDeviationFigures{{
    {percentRow("worst.f0", kFrequency, "f0"), [](const Deviations &d) { return d.f0; }},
    {percentRow("worst.q", kQuality, "q"), [](const Deviations &d) { return d.q; }},
    {percentRow("worst.g", kGain, "g"), [](const Deviations &d) { return d.g; }},
}};

const FigureOf<Deviations, Range> kCornerDeviation{percentRow("worst.corner", kCorner, "f0"),
                                                   [](const Deviations &d) { return d.f0; }};

std::vector<FigureOf<Deviations, Range>> deviationFigures(SectionKind kind)
{
    if (isBandPass(kind))
        return {kDeviationFigures.begin(), kDeviationFigures.end()};
    return {kCornerDeviation, kDeviationFigures[1], kDeviationFigures[2]};
}

const std::array<FigureOf<CascadeFigures>, 5> kBandFigures{{
    {{"fl", kLowEdge, "Hz", FigureFormat::Si, 0, "", "fl"}, [](const CascadeFigures &f) { return f.fl; }},
    {{"fh", kHighEdge, "Hz", FigureFormat::Si, 0, "", "fh"}, [](const CascadeFigures &f) { return f.fh; }},
    {{"fm", QT_TRANSLATE_NOOP("Figures", "Középfrekvencia"), "Hz", FigureFormat::Si, 0, "", "fm"},
     [](const CascadeFigures &f) { return f.fm; }},
    {{"b", kBandwidth, "Hz", FigureFormat::Si, 0, "", "b"}, [](const CascadeFigures &f) { return f.b; }},
    {{"g", kGain, "", FigureFormat::Plain, 0, "", "g"}, [](const CascadeFigures &f) { return f.g; }},
}};

const FigureOf<CascadeFigures> kRippleFigure{
    {"ripple", QT_TRANSLATE_NOOP("Figures", "Hullámosság"), "dB", FigureFormat::Fixed, 3, "", "ripple_db"},
    [](const CascadeFigures &f) { return f.rippleDb; }};

const std::array<FigureOf<CascadeDeviations, Range>, 3> kSpreadFigures{{
    {percentRow("spread.fl", kLowEdge, "fl"), [](const CascadeDeviations &d) { return d.fl; }},
    {percentRow("spread.fh", kHighEdge, "fh"), [](const CascadeDeviations &d) { return d.fh; }},
    {percentRow("spread.g", kGain, "g"), [](const CascadeDeviations &d) { return d.g; }},
}};

const FigureRow kGbwNeeded{"gbw_needed", QT_TRANSLATE_NOOP("Figures", "Szükséges GBW"), "Hz", FigureFormat::Si, 0, "",
                           "gbw_needed"};
const FigureRow kA0Needed{
    "a0_needed", QT_TRANSLATE_NOOP("Figures", "Szükséges nyílthurkú erősítés"), "", FigureFormat::Plain, 0, "",
    "a0_needed"};

const FigureOf<NodePeak> kNodePeak{
    {"peak", QT_TRANSLATE_NOOP("Figures", "Csúcserősítés a kimenetén"), "", FigureFormat::Plain, 0, "", "gain"},
    [](const NodePeak &p) { return p.gain; }};
const FigureOf<NodePeak> kNodeHeadroom{{"headroom", QT_TRANSLATE_NOOP("Figures", "Tartalék a kimenet csúcsáig"), "dB",
                                        FigureFormat::Signed, 3, "", "headroom_db"},
                                       [](const NodePeak &p) { return p.headroomDb; }};

const FigureRow kSensitivity{"sens",       QT_TRANSLATE_NOOP("Figures", "Érzékenység"), "", FigureFormat::Signed, 3, "",
                             "sensitivity"};

const std::array<FitColumn, 7> kFitColumns{{
    {FitCheck::Gbw,
     {"fit.gbw", QT_TRANSLATE_NOOP("Figures", "GBW / szükséges"), "Hz", FigureFormat::Si, 0, "", "gbw"},
     1},
    {FitCheck::A0, {"fit.a0", "A0", "", FigureFormat::Plain, 0, "", "a0"}, 1},
    {FitCheck::Slew, {"fit.slew", "SR", "V/µs", FigureFormat::Plain, 0, "", "slew"}, 1e6},
    {FitCheck::Swing,
     {"fit.swing", QT_TRANSLATE_NOOP("Figures", "Kimenet Vref körül"), "V", FigureFormat::Si, 0, "", "swing"},
     1},
    {FitCheck::InputRange,
     {"fit.input", QT_TRANSLATE_NOOP("Figures", "Bemenet"), "V", FigureFormat::Si, 0, "", "input_range"},
     1},
    {FitCheck::Supply, {"fit.supply", QT_TRANSLATE_NOOP("Figures", "Táp"), "V", FigureFormat::Si, 0, "", "supply"}, 1},
    {FitCheck::Noise, kSnrRow, 1},
}};

const FitColumn &fitColumn(FitCheck what)
{
    return kFitColumns[static_cast<std::size_t>(what)];
}

const FitWords kFitWords{QT_TRANSLATE_NOOP("Figures", "Név"), QT_TRANSLATE_NOOP("Figures", "Megfelel"),
                         QT_TRANSLATE_NOOP("Figures", "igen"), QT_TRANSLATE_NOOP("Figures", "nem")};

}  // namespace zentavo::circuit
