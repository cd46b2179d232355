// The sentences that flag parts no shop sells, as the response window shows
// them under its figures: one line per part, a cascade's with its stage.
#pragma once

#include "circuit/part_limits.h"

#include <QString>
#include <vector>

namespace zentavo::response {

// Empty when there are none.
QString partWarningsText(const std::vector<circuit::PartWarning> &warnings);

}  // namespace zentavo::response
