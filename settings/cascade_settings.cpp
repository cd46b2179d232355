// Reading and writing the cascade's four entries.
#include "settings/cascade_settings.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo::settings {

namespace {

constexpr QStringView kStages = u"Stages";
constexpr QStringView kShape = u"Shape";
constexpr QStringView kRipple = u"Ripple";
constexpr QStringView kHeadroomOrder = u"HeadroomOrder";
constexpr std::array<QStringView, 3> kShapes{u"butterworth", u"bessel", u"chebyshev"};

}  // namespace

CascadeSettings cascadeSettingsFrom(const IniFile &file, QStringView section)
{
    CascadeSettings settings;
    // Beyond a limit, the nearest limit; not a number, the default.
    bool ok = false;
    const double stages = file.value(section, kStages).value_or(QString()).trimmed().toDouble(&ok);
    if (ok && stages == std::trunc(stages))
        settings.stages = int(std::clamp(stages, double(kMinStages), double(kMaxStages)));
    const QString shape = file.value(section, kShape).value_or(QString()).trimmed().toLower();
    if (std::ranges::find(kShapes, QStringView(shape)) != kShapes.end())
        settings.shape = shape;
    const double ripple = file.value(section, kRipple).value_or(QString()).trimmed().toDouble(&ok);
    if (ok && !std::isnan(ripple))
        settings.rippleDb = std::clamp(ripple, kMinRippleDb, kMaxRippleDb);
    // A flag is 0 or 1, as Compensate; anything else the default.
    settings.headroomOrder = file.value(section, kHeadroomOrder).value_or(QString()).trimmed() == u"1";
    return settings;
}

bool storeCascadeSettings(IniFile &file, QStringView section, const CascadeSettings &value)
{
    return file.setValue(section, kStages, QString::number(value.stages)) && file.setValue(section, kShape, value.shape)
           && file.setValue(section, kRipple, QString::number(value.rippleDb, 'f', QLocale::FloatingPointShortest))
           && file.setValue(section, kHeadroomOrder, QString::number(value.headroomOrder ? 1 : 0));
}

}  // namespace zentavo::settings
