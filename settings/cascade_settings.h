// The response window's cascade inputs, kept beside its other entries in
// section "Grafikon": how many stages, the shape, a Chebyshev's ripple and
// whether the stages are ordered for headroom.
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
    bool headroomOrder = false;  // else by f0

    bool operator==(const CascadeSettings &) const = default;
};

// Keys Stages, Shape, Ripple and HeadroomOrder of `section`; a number beyond
// its range gives the nearest limit, a damaged entry its default.
CascadeSettings cascadeSettingsFrom(const IniFile &file, QStringView section);

// False, when a value could not be set.
bool storeCascadeSettings(IniFile &file, QStringView section, const CascadeSettings &value);

}  // namespace zentavo::settings
