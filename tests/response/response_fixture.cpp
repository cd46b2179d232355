// The pages the response tests show the window.
#include "tests/response/response_fixture.h"

#include "circuit/standard_parts.h"

#include <QTest>

zentavo::response::Window &ResponseFixture::open(const zentavo::ui::PageValues &values)
{
    m_window = std::make_unique<zentavo::response::Window>(settingsPath());
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->showPage(values);
    return *m_window;
}

StageReference stageReference(zentavo::circuit::Series series, double fl, double fh, double gain, double c, double q,
                              const zentavo::circuit::Tolerance &tolerance, const zentavo::circuit::OpAmp &opamp)
{
    namespace circuit = zentavo::circuit;
    const circuit::Section parts = circuit::chooseStandardParts(series, *circuit::idealDesign(fl, fh, gain, c, q),
                                                                circuit::designTargets(fl, fh, gain, q))
                                       .chosen;
    return {parts, circuit::idealFigures(parts), circuit::realisedFigures(parts, opamp),
            circuit::worstCase(parts, tolerance), circuit::spread(parts, tolerance)};
}

zentavo::ui::PageValues frequencyPage(double r1, double r2, double r3, double c)
{
    return {zentavo::ui::PageValues::Page::Frequency, {r1, r2, r3, c, 0}, false, {}, 4};
}

zentavo::ui::PageValues componentsPage(double fl, double fh, double gain, double c, double q)
{
    return {zentavo::ui::PageValues::Page::Components, {fl, fh, gain, c, q}, false, {}, 5};
}
