// The response window's cascade inputs, kept beside its other entries in
// section "Grafikon": how many stages, the shape, a Chebyshev's ripple,
// whether the stages are ordered for headroom, the form and its capacitors.
#pragma once

#include "settings/ini_file.h"

#include <QString>
#include <QStringView>

namespace zentavo::settings {

inline constexpr int kMinStages = 1, kMaxStages = 5;
inline constexpr double kMinRippleDb = 0.01, kMaxRippleDb = 3;

struct CascadeSettings {
    int stages = 1;
    QString shape = QStringLiteral("butterworth");  // or "bessel", "chebyshev"
    double rippleDb = 1;
    bool headroomOrder = false;                 // else by f0
    QString form = QStringLiteral("auto");      // or "staggered", "hp-lp"
    QString capacitors = QStringLiteral("E6");  // or "E12", "E24": an hp-lp design's chosen capacitors

    bool operator==(const CascadeSettings &) const = default;
};

// Keys Stages, Shape, Ripple, HeadroomOrder, Form and Capacitors of `section`; a number beyond
// its range gives the nearest limit, a damaged entry its default.
CascadeSettings cascadeSettingsFrom(const IniFile &file, QStringView section);

// False, when a value could not be set.
bool storeCascadeSettings(IniFile &file, QStringView section, const CascadeSettings &value);

}  // namespace zentavo::settings
