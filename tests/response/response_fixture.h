// The response tests' fixture: a settings file of each test's own and modal
// windows answered (the widget tests' fixture), the window shown on a page and
// its named children; the pages they show the window; waits for what it shows.
#pragma once

#include "circuit/opamp.h"
#include "circuit/series.h"
#include "circuit/tolerance.h"
#include "tests/support/printers.h"
#include "tests/support/window_fixture.h"
#include "ui/response/window.h"
#include "ui/response_window_interface.h"

#include <gtest/gtest.h>
#include <memory>

class ResponseFixture : public zentavo::test::WindowFixture {
protected:
    // A new window with the fixture's settings file, shown with `values`.
    zentavo::response::Window &open(const zentavo::ui::PageValues &values);

    template <class Widget>
    Widget *child(const char *name) const
    {
        auto *widget = m_window->findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::unique_ptr<zentavo::response::Window> m_window;
};

// What the Components page's one stage should show, from the engine's
// lower parts (not its one analysis): the standard parts for the page's
// design, their figures, tolerance and figures with the op-amp. C in farad.
struct StageReference {
    zentavo::circuit::Section parts;
    zentavo::circuit::Figures realised, withOpAmp;
    zentavo::circuit::Deviations worstCase, spread;
};
StageReference stageReference(zentavo::circuit::Series series, double fl, double fh, double gain, double c, double q,
                              const zentavo::circuit::Tolerance &tolerance, const zentavo::circuit::OpAmp &opamp);

// Until `window` shows the analysis of its current inputs, with a cascade's
// joint choice, which the worker sends however late a busy machine lets it.
bool waitForAnalysis(const zentavo::response::Window &window);
// Until `window` is laid out: every widget and every item of a plot keeps its place
// through rounds of the event loop. A layout settles in rounds, not in time,
// so no fixed wait is long enough on a busy machine.
bool waitForLayout(const QWidget &window);

// The Frequency page with results for these fields (kohm, nF).
zentavo::ui::PageValues frequencyPage(double r1, double r2, double r3, double c);
// The Components page with results for these fields (Hz, Hz, -, nF, -).
zentavo::ui::PageValues componentsPage(double fl, double fh, double gain, double c, double q);
