// Section "Grafikon" of the settings file, read entry by entry and written in place.
#include "settings/response_settings.h"

#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace zentavo::settings {

namespace {

constexpr QStringView kSection = u"Grafikon";
constexpr QStringView kSeries = u"Series";
constexpr QStringView kResistorTolerance = u"ResistorTolerance";
constexpr QStringView kCapacitorTolerance = u"CapacitorTolerance";
constexpr QStringView kOpAmp = u"OpAmp";
constexpr QStringView kGbw = u"GBW";
constexpr QStringView kOpenLoopGain = u"A0";
constexpr QStringView kVoltageNoise = u"VoltageNoise";
constexpr QStringView kCurrentNoise = u"CurrentNoise";
constexpr QStringView kFullScale = u"FullScale";
constexpr QStringView kLeft = u"Left";
constexpr QStringView kTop = u"Top";
constexpr QStringView kWidth = u"Width";
constexpr QStringView kHeight = u"Height";
constexpr QStringView kScreen = u"Screen";
constexpr QStringView kOpen = u"Open";
constexpr QStringView kCompensate = u"Compensate";
constexpr QStringView kPlot = u"Plot";
constexpr QStringView kTab = u"Tab";

// Beyond a limit, the nearest limit: what the user meant is nearer that than
// the default. Not a number at all gives none.
std::optional<double> number(const IniFile &file, QStringView key, double low, double high)
{
    bool ok = false;
    const double value = file.value(kSection, key).value_or(QString()).trimmed().toDouble(&ok);
    if (!ok || std::isnan(value))
        return std::nullopt;
    return std::clamp(value, low, high);
}

std::optional<int> integer(const IniFile &file, QStringView key)
{
    bool ok = false;
    const int value = file.value(kSection, key).value_or(QString()).toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QRect> geometry(const IniFile &file)
{
    const auto left = integer(file, kLeft), top = integer(file, kTop);
    const auto width = integer(file, kWidth), height = integer(file, kHeight);
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    // Qt's largest widget size: beyond it a rectangle's right or bottom
    // overflows an int. The window fits what is left to its screen.
    constexpr int largest = (1 << 24) - 1;
    return QRect(std::clamp(*left, -largest, largest), std::clamp(*top, -largest, largest), std::min(*width, largest),
                 std::min(*height, largest));
}

QString numberText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

ResponseSettings loadResponseSettings(const QString &path)
{
    const IniFile file = readSettingsFile(path);
    ResponseSettings settings;
    const QString series = file.value(kSection, kSeries).value_or(QString()).trimmed();
    if (!series.isEmpty())
        settings.series = series;
    settings.resistorTolerancePercent = number(file, kResistorTolerance, 0, kMaxTolerancePercent);
    settings.capacitorTolerancePercent =
        number(file, kCapacitorTolerance, 0, kMaxTolerancePercent).value_or(settings.capacitorTolerancePercent);
    settings.opamp = file.value(kSection, kOpAmp).value_or(QString()).trimmed();
    settings.gbwHz = number(file, kGbw, kMinGbwHz, kMaxGbwHz).value_or(settings.gbwHz);
    settings.openLoopGain =
        number(file, kOpenLoopGain, kMinOpenLoopGain, kMaxOpenLoopGain).value_or(settings.openLoopGain);
    settings.voltageNoise = number(file, kVoltageNoise, 0, kMaxVoltageNoise).value_or(settings.voltageNoise);
    settings.currentNoise = number(file, kCurrentNoise, 0, kMaxCurrentNoise).value_or(settings.currentNoise);
    settings.fullScale = number(file, kFullScale, kMinFullScale, kMaxFullScale).value_or(settings.fullScale);
    settings.geometry = geometry(file);
    settings.screen = file.value(kSection, kScreen).value_or(QString());
    settings.open = integer(file, kOpen).value_or(0) == 1;
    settings.compensate = integer(file, kCompensate).value_or(0) == 1;
    const QString plot = file.value(kSection, kPlot).value_or(QString()).trimmed().toLower();
    if (std::ranges::any_of(kPlotNames, [&](const char *name) { return plot == QLatin1String(name); }))
        settings.plot = plot;
    if (const std::optional<int> tab = integer(file, kTab); tab && *tab >= 0 && *tab < kSideTabs)
        settings.sideTab = *tab;
    settings.cascade = cascadeSettingsFrom(file, kSection);
    return settings;
}

void saveResponseSettings(const QString &path, const ResponseSettings &value)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    IniFile file = readSettingsFileForUpdate(fullPath);
    const auto set = [&](QStringView key, const QString &text) {
        if (!file.setValue(kSection, key, text))
            throw WriteError(fullPath);
    };
    set(kSeries, value.series);
    // Empty: none typed, the series' usual one; a damaged entry becomes that too.
    set(kResistorTolerance, value.resistorTolerancePercent ? numberText(*value.resistorTolerancePercent) : QString());
    set(kCapacitorTolerance, numberText(value.capacitorTolerancePercent));
    set(kOpAmp, value.opamp);
    set(kGbw, numberText(value.gbwHz));
    set(kOpenLoopGain, numberText(value.openLoopGain));
    set(kVoltageNoise, numberText(value.voltageNoise));
    set(kCurrentNoise, numberText(value.currentNoise));
    set(kFullScale, numberText(value.fullScale));
    if (value.geometry) {
        set(kLeft, QString::number(value.geometry->x()));
        set(kTop, QString::number(value.geometry->y()));
        set(kWidth, QString::number(value.geometry->width()));
        set(kHeight, QString::number(value.geometry->height()));
    }
    set(kScreen, value.screen);
    set(kOpen, QString::number(value.open ? 1 : 0));
    set(kCompensate, QString::number(value.compensate ? 1 : 0));
    set(kPlot, value.plot);
    set(kTab, QString::number(value.sideTab));
    if (!storeCascadeSettings(file, kSection, value.cascade))
        throw WriteError(fullPath);
    writeSettingsFile(fullPath, file);
}

}  // namespace zentavo::settings
