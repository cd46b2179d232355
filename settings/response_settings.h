// The response window's state between runs: its inputs, where it stood and
// whether it was open, kept in section "Grafikon" of the settings file beside
// the main window's "Edit" section.
#pragma once

#include "settings/cascade_settings.h"

#include <QRect>
#include <QString>
#include <array>
#include <optional>

namespace zentavo::settings {

// What a stored value may hold; anything beyond reads as the nearest limit.
inline constexpr double kMaxTolerancePercent = 50;
inline constexpr double kMinGbwHz = 1e3;
inline constexpr double kMaxGbwHz = 1e10;
inline constexpr double kMinOpenLoopGain = 1;
inline constexpr double kMaxOpenLoopGain = 1e12;
// The op-amp's noise (none at all is allowed) and the output's full scale.
inline constexpr double kMaxVoltageNoise = 1e-5;  // V/sqrt(Hz)
inline constexpr double kMaxCurrentNoise = 1e-8;  // A/sqrt(Hz)
inline constexpr double kMinFullScale = 1e-6;     // V rms
inline constexpr double kMaxFullScale = 1e4;

// The plots the window offers, by the names its table of plots gives them.
inline constexpr std::array<const char *, 5> kPlotNames{"gain", "phase", "delay", "step", "noise"};
// The side's tabs, by their place: the figures; noise, time and sensitivity;
// the schematic; the op-amps.
inline constexpr int kSideTabs = 4;

struct ResponseSettings {
    QString series = QStringLiteral("E24");
    std::optional<double> resistorTolerancePercent;  // none (stored empty): the series' usual one
    double capacitorTolerancePercent = 5;
    QString opamp;  // a catalogue part's name, as the window finds it; empty: the fields' own figures
    double gbwHz = 3e6;
    double openLoopGain = 200000;
    double voltageNoise = 10e-9;    // V/sqrt(Hz)
    double currentNoise = 1e-12;    // A/sqrt(Hz)
    double fullScale = 1;           // V rms at the output
    std::optional<QRect> geometry;  // the window's frame-less geometry on the desktop
    QString screen;                 // the name of the monitor it was on
    bool open = false;
    bool compensate = false;                // the ideal parts designed for the op-amp
    QString plot = QStringLiteral("gain");  // one of kPlotNames
    int sideTab = 0;
    CascadeSettings cascade;

    bool operator==(const ResponseSettings &) const = default;
};

// A missing file or section gives the defaults; an entry out of range its
// nearest limit, a damaged one its own default and nothing else. Never throws.
ResponseSettings loadResponseSettings(const QString &path);

// Writes the section atomically, keeping every other line of the file.
// Throws WriteError, leaving the previous file untouched.
void saveResponseSettings(const QString &path, const ResponseSettings &value);

}  // namespace zentavo::settings
