// The response window's cascade inputs, kept beside its other entries in
// section "Grafikon": how many stages, the shape and a Chebyshev's ripple.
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

    bool operator==(const CascadeSettings &) const = default;
};

// Keys Stages, Shape and Ripple of `section`; a number beyond its range gives
// the nearest limit, a damaged entry its default.
CascadeSettings cascadeSettingsFrom(const IniFile &file, QStringView section);

// False, when a value could not be set.
bool storeCascadeSettings(IniFile &file, QStringView section, const CascadeSettings &value);

}  // namespace zentavo::settings
