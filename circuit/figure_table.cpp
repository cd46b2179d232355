// The rows of the figures both the command line and the window show.
#include "circuit/figure_table.h"

namespace zentavo::circuit {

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
    {{"noise.snr", QT_TRANSLATE_NOOP("Figures", "Jel-zaj viszony"), "dB", FigureFormat::Fixed, 3, "", "snr_db"},
     [](const NoiseFigures &f) { return f.snrDb; }},
}};

}  // namespace zentavo::circuit
