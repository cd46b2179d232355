// The response tests' fixture: a settings file of each test's own and modal
// windows answered (the widget tests' fixture); the pages they show the window.
#pragma once

#include "tests/support/printers.h"
#include "tests/support/window_fixture.h"
#include "ui/response_window_interface.h"

using ResponseFixture = zentavo::test::WindowFixture;

// The Frequency page with results for these fields (kohm, nF).
zentavo::ui::PageValues frequencyPage(double r1, double r2, double r3, double c);
// The Components page with results for these fields (Hz, Hz, -, nF, -).
zentavo::ui::PageValues componentsPage(double fl, double fh, double gain, double c, double q);
