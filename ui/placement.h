// Where a window goes on the screen: a stored geometry fitted to the screen,
// or (the response window) a first place beside the main window that leaves
// its fields in sight.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace zentavo::ui {

// What a window manager's frame usually adds around the client area.
inline constexpr QMargins kFrameAllowance{2, 28, 2, 2};

// `stored` (a client area) made no larger than `available` with its frame and
// no smaller than `minimum`, then moved wholly onto `available`.
QRect fittedToScreen(const QRect &stored, const QRect &available, const QSize &minimum);

// A client area of at most `wanted` beside `mainFrame` on `available`:
// where it fits whole, else on the side with the most room that holds at
// least half of it; where no side has that, over the main window's free side,
// beside `keepVisible` (its fields), which it never covers when it can help
// it. With no main window, centred.
QRect placeBeside(const QRect &available, const QRect &mainFrame, const QRect &keepVisible, const QSize &wanted,
                  const QSize &minimum);

}  // namespace zentavo::ui
