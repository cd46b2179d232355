// Reading and writing the cascade's entries.
#include "settings/cascade_settings.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace zentavo::settings {

namespace {

constexpr QStringView kStages = u"Stages";
constexpr QStringView kShape = u"Shape";
constexpr QStringView kRipple = u"Ripple";
constexpr QStringView kHeadroomOrder = u"HeadroomOrder";
constexpr QStringView kForm = u"Form";
constexpr QStringView kCapacitors = u"Capacitors";
constexpr std::array<QStringView, 3> kShapes{u"butterworth", u"bessel", u"chebyshev"};
constexpr std::array<QStringView, 3> kForms{u"auto", u"staggered", u"hp-lp"};
constexpr std::array<QStringView, 3> kCapacitorSeries{u"E6", u"E12", u"E24"};

// The entry as one of `names` (its letters' case aside), or nothing.
template <std::size_t N>
std::optional<QString> oneOf(const IniFile &file, QStringView section, QStringView key,
                             const std::array<QStringView, N> &names)
{
    const QString text = file.value(section, key).value_or(QString()).trimmed();
    const auto found =
        std::ranges::find_if(names, [&](QStringView name) { return name.compare(text, Qt::CaseInsensitive) == 0; });
    return found == names.end() ? std::nullopt : std::optional(found->toString());
}

}  // namespace

CascadeSettings cascadeSettingsFrom(const IniFile &file, QStringView section)
{
    CascadeSettings settings;
    // Beyond a limit, the nearest limit; not a number, the default.
    bool ok = false;
    const double stages = file.value(section, kStages).value_or(QString()).trimmed().toDouble(&ok);
    if (ok && stages == std::trunc(stages))
        settings.stages = int(std::clamp(stages, double(kMinStages), double(kMaxStages)));
    settings.shape = oneOf(file, section, kShape, kShapes).value_or(settings.shape);
    const double ripple = file.value(section, kRipple).value_or(QString()).trimmed().toDouble(&ok);
    if (ok && !std::isnan(ripple))
        settings.rippleDb = std::clamp(ripple, kMinRippleDb, kMaxRippleDb);
    // A flag is 0 or 1, as Compensate; anything else the default.
    settings.headroomOrder = file.value(section, kHeadroomOrder).value_or(QString()).trimmed() == u"1";
    settings.form = oneOf(file, section, kForm, kForms).value_or(settings.form);
    settings.capacitors = oneOf(file, section, kCapacitors, kCapacitorSeries).value_or(settings.capacitors);
    return settings;
}

bool storeCascadeSettings(IniFile &file, QStringView section, const CascadeSettings &value)
{
    return file.setValue(section, kStages, QString::number(value.stages)) && file.setValue(section, kShape, value.shape)
           && file.setValue(section, kRipple, QString::number(value.rippleDb, 'f', QLocale::FloatingPointShortest))
           && file.setValue(section, kHeadroomOrder, QString::number(value.headroomOrder ? 1 : 0))
           && file.setValue(section, kForm, value.form) && file.setValue(section, kCapacitors, value.capacitors);
}

}  // namespace zentavo::settings
