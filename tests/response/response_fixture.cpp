// The pages the response tests show the window.
#include "tests/response/response_fixture.h"

zentavo::ui::PageValues frequencyPage(double r1, double r2, double r3, double c)
{
    return {zentavo::ui::PageValues::Page::Frequency, {r1, r2, r3, c, 0}, false, {}};
}

zentavo::ui::PageValues componentsPage(double fl, double fh, double gain, double c, double q)
{
    return {zentavo::ui::PageValues::Page::Components, {fl, fh, gain, c, q}, false, {}};
}
