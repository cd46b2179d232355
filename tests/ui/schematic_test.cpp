// The schematic as the window shows it: key pixels of a grabbed Image1.
#include "tests/support/window_fixture.h"

#include <QImage>
#include <QWidget>

namespace {

// A tolerance of 0 changes the kind of check as well as its strictness: the test then wants the
// exact colour in every pixel of the area. With a larger value a single close pixel is enough.
struct Spot {
    const char *what;
    QRect area;  // pixels of the picture, edges included
    QColor colour;
    int tolerance;  // largest per-channel difference for some pixel in the area
};

// Stops at the first pixel whose red, green and blue are each within the tolerance; alpha is not
// compared. For TL071, with red 124 and tolerance 24, a red of 100 to 148 passes, provided that
// green and blue of the same pixel fit too. An empty area gives false.
bool someMatch(const QImage &image, const Spot &spot)
{
    // bottom() and right() of a QRect are the last row and column inside it: {126, 111, 4, 4} ends
    // at column 129, so <= visits four columns.
    for (int y = spot.area.top(); y <= spot.area.bottom(); ++y)
        for (int x = spot.area.left(); x <= spot.area.right(); ++x) {
            const QColor found = image.pixelColor(x, y);
            if (std::abs(found.red() - spot.colour.red()) <= spot.tolerance
                && std::abs(found.green() - spot.colour.green()) <= spot.tolerance
                && std::abs(found.blue() - spot.colour.blue()) <= spot.tolerance)
                return true;
        }
    return false;
}

class Schematic : public zentavo::test::MainWindowFixture {};

TEST_F(Schematic, ShowsItsKeyPixels)
{
    const QColor background(252, 254, 252), black(4, 2, 4), magenta(252, 2, 252), red(252, 2, 4), blue(4, 2, 252),
        lightBlue(124, 126, 252), darkRed(132, 2, 4);
    const Spot spots[] = {
        {"background top left", {2, 2, 1, 1}, background, 0},
        {"background bottom right", {366, 236, 1, 1}, background, 0},
        {"background inside", {60, 170, 1, 1}, background, 0},
        {"junction A", {126, 111, 4, 4}, black, 0},
        {"junction B", {198, 111, 4, 4}, black, 0},
        {"junction C", {326, 55, 4, 4}, black, 0},
        {"junction D", {326, 119, 4, 4}, black, 0},
        {"+12V square", {287, 80, 3, 3}, red, 0},
        {"-12V square", {287, 171, 3, 3}, blue, 0},
        {"BE", {7, 109, 21, 10}, magenta, 8},
        {"KI", {344, 116, 18, 10}, magenta, 8},
        {"+12V", {283, 67, 35, 10}, red, 8},
        {"-12V", {272, 180, 32, 10}, blue, 8},
        {"TL071", {236, 75, 32, 9}, lightBlue, 24},
        {"R1's name", {53, 89, 16, 10}, darkRed, 12},
        {"input stub", {40, 113, 6, 1}, lightBlue, 0},
        {"top rail", {200, 25, 20, 1}, black, 0},
    };
    start();
    auto *image1 = m_window->findChild<QWidget *>(QStringLiteral("Image1"));
    ASSERT_NE(image1, nullptr);
    const QImage picture = image1->grab().toImage();
    // The spots are in pixels of a 370 x 240 picture. A grab at a device pixel ratio of 2 would be
    // 740 x 480 and put other parts of the drawing under them, so the test ends here on any other
    // size.
    ASSERT_EQ(picture.size(), QSize(370, 240));
    for (const Spot &spot : spots) {
        const bool everyPixel = spot.tolerance == 0;
        if (everyPixel) {
            for (int y = spot.area.top(); y <= spot.area.bottom(); ++y)
                for (int x = spot.area.left(); x <= spot.area.right(); ++x)
                    EXPECT_EQ(picture.pixelColor(x, y), spot.colour) << spot.what << " at " << x << "," << y;
        } else {
            EXPECT_TRUE(someMatch(picture, spot)) << spot.what;
        }
    }
}

}  // namespace
