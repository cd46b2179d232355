// The sentences that flag parts no shop sells, as the response window shows
// them under its figures: one line per part, a cascade's with its stage.
#pragma once

#include "circuit/filter.h"

#include <QString>
#include <vector>

namespace zentavo::response {

// Empty when every part can be bought.
QString partWarningsText(const std::vector<circuit::Section> &stages);

}  // namespace zentavo::response
