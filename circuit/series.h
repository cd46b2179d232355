// IEC 60063 preferred-number series and the standard values around an ideal one.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

enum class Series { E6, E12, E24, E48, E96, E192 };

inline constexpr std::array<Series, 6> kAllSeries{Series::E6,  Series::E12, Series::E24,
                                                  Series::E48, Series::E96, Series::E192};

std::string_view seriesName(Series series);

// Accepts "E24" or "e24"; nullopt for anything else.
std::optional<Series> seriesFromName(std::string_view name);

// The tolerance usually sold with the series (E6 20 % ... E192 0.5 %).
double defaultResistorTolerancePercent(Series series);

// One decade of the series as the standard lists it, 1.0 up to below 10.
std::span<const double> decadeValues(Series series);

// The standard values next to x, ascending: the nearest below and above (one
// value when x is standard, within 1e-9) and one more on each side; none when
// x is not a positive finite number. Values beyond the double range are left out.
std::vector<double> candidates(Series series, double x);

}  // namespace zentavo::circuit
