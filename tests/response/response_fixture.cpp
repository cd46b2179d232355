// The pages the response tests show the window.
#include "tests/response/response_fixture.h"

#include "circuit/standard_parts.h"
#include "ui/response/cascade_section.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QTest>
#include <vector>

// Each call replaces the window of the one before, so references and child pointers taken from
// that window dangle afterwards. Settings a test wants the window to start with are saved to
// settingsPath() before the call.
zentavo::response::Window &ResponseFixture::open(const zentavo::ui::PageValues &values)
{
    m_window = std::make_unique<zentavo::response::Window>(settingsPath());
    m_window->show();
    // EXPECT rather than ASSERT, which needs a function returning void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->showPage(values);
    return *m_window;
}

bool waitForAnalysis(const zentavo::response::Window &window)
{
    const auto *cascade = window.findChild<zentavo::response::CascadeSection *>();
    // False after 60 seconds without the result, so callers assert on it.
    return QTest::qWaitFor(
        [&] {
            const std::optional<zentavo::response::Analysis> &shown = window.analysis();
            // Only an active cascade has a joint choice to wait for; a single stage is done once
            // its analysis is there.
            return shown && (!cascade->isActive() || shown->joint);
        },
        60000);
}

namespace response_fixture {

// A hidden widget or item still takes an entry, an empty rectangle, so showing or hiding one
// counts as a change. Widget places are relative to their parents, which is enough for comparing
// one round with the next.
std::vector<QRectF> placesOf(const QWidget &window)
{
    std::vector<QRectF> places{QRectF(window.geometry())};
    for (const QWidget *widget : window.findChildren<QWidget *>())
        places.push_back(widget->isVisible() ? QRectF(widget->geometry()) : QRectF());
    // A plot lays out its area and labels in its scene, after the widgets.
    for (const QGraphicsView *view : window.findChildren<QGraphicsView *>())
        for (const QGraphicsItem *item : view->items())
            places.push_back(item->isVisible() ? item->sceneBoundingRect() : QRectF());
    return places;
}

}  // namespace response_fixture

bool waitForLayout(const QWidget &window)
{
    // Each round delivers the layout requests the one before posted.
    constexpr int kStillRounds = 3;
    std::vector<QRectF> last;
    int still = 0;
    return QTest::qWaitFor(
        [&] {
            std::vector<QRectF> now = response_fixture::placesOf(window);
            // The first round never matches the empty list, so it counts 0; three equal rounds
            // after it make 3. Any movement starts the count again.
            still = now == last ? still + 1 : 0;
            last = std::move(now);
            return still == kStillRounds;
        },
        10000);
}

StageReference stageReference(zentavo::circuit::Series series, double fl, double fh, double gain, double c, double q,
                              const zentavo::circuit::Tolerance &tolerance, const zentavo::circuit::OpAmp &opamp)
{
    namespace circuit = zentavo::circuit;
    const circuit::Section parts = circuit::chooseStandardParts(series, *circuit::idealDesign(fl, fh, gain, c, q),
                                                                circuit::designTargets(fl, fh, gain, q))
                                       .chosen;
    // In the order of StageReference's fields: idealFigures fills `realised`, and realisedFigures,
    // which takes the op-amp, fills `withOpAmp`.
    return {parts, circuit::idealFigures(parts), circuit::realisedFigures(parts, opamp),
            circuit::worstCase(parts, tolerance), circuit::spread(parts, tolerance)};
}

zentavo::ui::PageValues frequencyPage(double r1, double r2, double r3, double c)
{
    // The fifth place, q on the Components page, stays 0 here.
    return {zentavo::ui::PageValues::Page::Frequency, {r1, r2, r3, c, 0}, false, {}, 4};
}

zentavo::ui::PageValues componentsPage(double fl, double fh, double gain, double c, double q)
{
    return {zentavo::ui::PageValues::Page::Components, {fl, fh, gain, c, q}, false, {}, 5};
}
