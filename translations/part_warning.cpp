// The part warning in the program's language.
#include "translations/part_warning.h"

#include "translations/language.h"

namespace zentavo::translations {

QString partWarning(bool capacitor, const QString &part, const QString &value, const QString &low, const QString &high)
{
    return translate("PartWarning", capacitor ? kUnbuyableCapacitor : kUnbuyableResistor).arg(part, value, low, high);
}

}  // namespace zentavo::translations
