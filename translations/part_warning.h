// The sentence that flags a part no shop sells, one home for the response
// window and zentavo-calc: Hungarian source texts of the context "PartWarning".
#pragma once

#include <QString>
#include <QtGlobal>

namespace zentavo::translations {

inline constexpr const char *kUnbuyableResistor =
    QT_TRANSLATE_NOOP("PartWarning", "%1 = %2: nem kapható ellenállás (%3 … %4)");
inline constexpr const char *kUnbuyableCapacitor =
    QT_TRANSLATE_NOOP("PartWarning", "%1 = %2: nem kapható kondenzátor (%3 … %4)");

// "R2 = 8.2 Tohm: nem kapható ellenállás (10 ohm … 10 Mohm)" in the
// program's language: the part's name and value, and the range one can buy,
// each already written in the caller's units.
QString partWarning(bool capacitor, const QString &part, const QString &value, const QString &low, const QString &high);

}  // namespace zentavo::translations
