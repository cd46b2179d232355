// A page's recalculation as the response window hears of it: the numbers its
// fields read as, or one line saying why the page has no results.
#pragma once

#include "calc/pages.h"
#include "ui/response_window_interface.h"

#include <array>
#include <string_view>

namespace zentavo::ui {

PageValues frequencyPageValues(const std::array<std::string_view, 4> &fields, const PageOutcome &outcome);
PageValues componentsPageValues(const std::array<std::string_view, 5> &fields, const PageOutcome &outcome);

}  // namespace zentavo::ui
