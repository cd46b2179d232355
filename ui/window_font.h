// The font the main and the information window are designed for: an 8-point
// sans serif, 11 pixels high at 96 dpi, in the closest metric match this
// platform has.
#pragma once

#include <QFont>

namespace zentavo::ui {

QFont windowFont();

}  // namespace zentavo::ui
