// The compiled-in artwork: every picture loads, and the schematic, the Info
// glyph and the icon show what they must at the sizes the windows use.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Draws the picture scaled to fill an image of the given size, keeping transparency so that
// callers can test alpha as well as colour.
QImage render(const QString &path, QSize size)
{
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without this fill, places the picture leaves
    // unpainted would hold arbitrary values and the transparent corner checks could not be relied
    // on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Compares channel by channel and requires a to be fully opaque; the alpha of b is not looked at.
// With the default tolerance, black (4,2,4) accepts values up to (10,8,10).
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && a.alpha() == 255;
}

// Alpha is included because near() also rejects a pixel whose colour matches but which is not
// opaque.
std::string describe(QColor c)
{
    return "(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) + ","
           + std::to_string(c.alpha()) + ")";
}

// Pixels at least half covered by ink of `ink` over `paper`: near the blend
// line between the two and past its middle. Anti-aliased text counts, other
// colours do not, whatever font drew it.
int inkPixels(const QImage &image, QRect box, QColor ink, QColor paper)
{
    // Colours are treated as vectors starting at paper, and this is the one leading to ink. The
    // two colours must differ, or span is zero and the division below fails.
    const double dr = ink.red() - paper.red(), dg = ink.green() - paper.green(), db = ink.blue() - paper.blue();
    const double span = dr * dr + dg * dg + db * db;
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the box, hence <= in both
    // loops.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const double pr = p.red() - paper.red(), pg = p.green() - paper.green(), pb = p.blue() - paper.blue();
            // t is the position along the line from paper (0) to ink (1). For dark red on paper
            // the vector is (-120,-252,-248), so a half-covered pixel (192,128,128) gives t = 0.5
            // and no remainder, and counts.
            const double t = (pr * dr + pg * dg + pb * db) / span;
            const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
            // The remainder is the distance from the blend line, compared squared to avoid a root.
            // Black tested against dark red reaches t of about 1.11 but lies more than 100 off the
            // line, so a black wire crossing a label's box adds nothing.
            if (t >= 0.5 && er * er + eg * eg + eb * eb <= 24.0 * 24.0)
                ++count;
        }
    return count;
}

const QColor paper(252, 254, 252);
const QColor black(4, 2, 4);
const QColor magenta(252, 2, 252);
const QColor lightBlue(124, 126, 252);
const QColor red(252, 2, 4);
const QColor blue(4, 2, 252);
const QColor darkRed(132, 2, 4);

}  // namespace

TEST(Artwork, EveryPictureLoadsAtItsSize)
{
    const struct {
        const char *path;
        QSize size;
    } pictures[] = {
        {":/schematic.svg", {370, 240}},
        {":/info.svg", {16, 16}},
        {":/logo.svg", {32, 46}},
    };
    // Failures are recorded without stopping, so one bad picture does not hide the others; the
    // trace names the one concerned. The sizes are those the SVGs declare themselves, independent
    // of any rendering.
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.path);
        QSvgRenderer renderer(QString::fromLatin1(picture.path));
        EXPECT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(), picture.size);
    }
}

// The schematic is rendered once for the suite and shared by its tests, which must therefore only
// read the image.
class Schematic : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image = render(":/schematic.svg", {370, 240}); }
    // Releases the pixels while main's QGuiApplication still exists instead of leaving them to
    // static destruction.
    static void TearDownTestSuite() { image = QImage(); }
    static inline QImage image;
};

TEST_F(Schematic, KeyPixels)
{
    // Neighbouring points pin down width and alignment: row 113 is black while rows 112 and 114
    // are paper, so that wire is one pixel thick and sits on the pixel grid. Likewise, black at x
    // = 341 and paper at 342 fix where the output ends.
    const struct {
        const char *what;
        int x, y;
        QColor colour;
    } pixels[] = {
        {"background, top left", 2, 2, paper},
        {"background, bottom right", 367, 237, paper},
        {"background, open area", 60, 200, paper},
        {"input stub, terminal side", 44, 113, lightBlue},
        {"input stub, R1 side", 54, 113, black},
        {"wire R1 to A", 110, 113, black},
        {"above that wire", 110, 112, paper},
        {"below that wire", 110, 114, paper},
        {"A up to the top rail", 128, 60, black},
        {"left of that wire", 127, 60, paper},
        {"right of that wire", 129, 60, paper},
        {"R2 down to ground", 128, 195, black},
        {"ground bar under R2", 113, 209, black},
        {"middle ground bar under R2", 137, 215, black},
        {"short ground bar under R2", 128, 222, black},
        {"top rail", 250, 25, black},
        {"top C, left plate", 158, 14, black},
        {"top C, right plate", 166, 36, black},
        {"gap between top plates", 162, 25, paper},
        {"lower C, left plate", 155, 102, black},
        {"lower C, right plate", 163, 124, black},
        {"gap between lower plates", 159, 113, paper},
        {"wire through B", 230, 113, black},
        {"B up to R3", 200, 80, black},
        {"R3 on to C", 300, 57, black},
        {"right side down to the output", 328, 90, black},
        {"amplifier input side", 264, 120, black},
        {"non-inverting input", 250, 129, black},
        {"non-inverting input down", 240, 170, black},
        {"ground bar under the amplifier", 225, 207, black},
        {"short ground bar under the amplifier", 240, 220, black},
        {"upper supply pin", 288, 95, black},
        {"lower supply pin", 288, 150, black},
        {"output", 315, 121, black},
        {"output end", 341, 121, black},
        {"past the output end", 342, 121, paper},
        {"+12V square", 286, 79, red},
        {"+12V square centre", 288, 81, red},
        {"+12V square", 290, 83, red},
        {"-12V square", 286, 170, blue},
        {"-12V square centre", 288, 172, blue},
        {"-12V square", 290, 174, blue},
    };
    for (const auto &p : pixels) {
        const QColor actual = image.pixelColor(p.x, p.y);
        EXPECT_TRUE(near(actual, p.colour)) << p.what << " at " << p.x << "," << p.y << ": " << describe(actual)
                                            << " instead of " << describe(p.colour);
    }
}

TEST_F(Schematic, JunctionDotsAreSolidBlack)
{
    const struct {
        const char *what;
        QRect dot;
    } dots[] = {
        {"A", QRect(124, 109, 8, 8)},
        {"B", QRect(196, 109, 8, 8)},
        {"C", QRect(324, 53, 8, 8)},
        {"D", QRect(324, 117, 8, 8)},
    };
    for (const auto &d : dots) {
        // The inner 4 x 4: the rim is anti-aliased.
        const QRect interior = d.dot.adjusted(2, 2, -2, -2);
        // For dot A the box covers x 124 to 131 and y 109 to 116, so the inner part is x 126 to
        // 129 and y 111 to 114, sixteen pixels. The corner check afterwards uses a tolerance of 40
        // because the rim may tint it slightly.
        for (int y = interior.top(); y <= interior.bottom(); ++y)
            for (int x = interior.left(); x <= interior.right(); ++x)
                EXPECT_TRUE(near(image.pixelColor(x, y), black))
                    << "dot " << d.what << " at " << x << "," << y << ": " << describe(image.pixelColor(x, y));
        // Round, not square: its corners show the background.
        EXPECT_TRUE(near(image.pixelColor(d.dot.topLeft()), paper, 40)) << "dot " << d.what;
    }
}

TEST_F(Schematic, LabelsStandInTheirBoxesInTheirColours)
{
    // Boxes built from two points include both corners: "BE" runs from x 7 to 27 and y 109 to 118,
    // which is 21 by 10 pixels.
    const struct {
        const char *what;
        QRect box;
        QColor colour;
    } labels[] = {
        {"BE", QRect(QPoint(7, 109), QPoint(27, 118)), magenta},
        {"KI", QRect(QPoint(344, 116), QPoint(361, 125)), magenta},
        {"+12V", QRect(QPoint(283, 67), QPoint(317, 76)), red},
        {"-12V", QRect(QPoint(272, 180), QPoint(303, 189)), blue},
        {"TL071", QRect(QPoint(236, 75), QPoint(267, 83)), lightBlue},
        {"R1", QRect(QPoint(53, 89), QPoint(68, 98)), darkRed},
        {"R2", QRect(QPoint(141, 154), QPoint(158, 163)), darkRed},
        {"R3", QRect(QPoint(217, 36), QPoint(233, 45)), darkRed},
        {"upper C", QRect(QPoint(142, 7), QPoint(151, 16)), darkRed},
        {"lower C", QRect(QPoint(138, 95), QPoint(147, 104)), darkRed},
    };
    for (const auto &label : labels) {
        // A glyph's strokes cover well over a tenth of its box; stray
        // anti-aliasing of another colour never reaches that.
        const int area = label.box.width() * label.box.height();
        // The division drops the remainder: "TL071" has 32 * 9 = 288 pixels and needs 28 of ink,
        // "R1" has 160 and needs 16.
        EXPECT_GE(inkPixels(image, label.box, label.colour, paper), area / 10) << label.what;
    }
}

TEST(InfoGlyph, YellowLetterOnABlueDiscWithTransparentCorners)
{
    const QImage glyph = render(":/info.svg", {16, 16});
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        EXPECT_EQ(glyph.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();

    // Broad ranges leave room for small shifts in shade, but full opacity is still required, so
    // every probe point has to lie well inside the disc.
    const auto isYellow = [](QColor c) {
        return c.alpha() == 255 && c.red() > 200 && c.green() > 200 && c.blue() < 80;
    };
    const auto isBlue = [](QColor c) { return c.alpha() == 255 && c.blue() > 150 && c.red() < 60 && c.green() < 60; };
    EXPECT_TRUE(isYellow(glyph.pixelColor(7, 8))) << "stem";
    EXPECT_TRUE(isYellow(glyph.pixelColor(8, 4))) << "dot";
    EXPECT_TRUE(isBlue(glyph.pixelColor(4, 8))) << "left of the letter";
    EXPECT_TRUE(isBlue(glyph.pixelColor(11, 6))) << "right of the letter";
    EXPECT_TRUE(isBlue(glyph.pixelColor(8, 1))) << "top of the disc";
}

TEST(AppIcon, IsSquareAndReadableAtSmallSizes)
{
    QSvgRenderer renderer(QStringLiteral(":/zentavo.svg"));
    // Stops here if the icon cannot be loaded, since the pixel counts below would then describe an
    // empty image.
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize().width(), renderer.defaultSize().height());

    for (const int side : {32, 16}) {
        SCOPED_TRACE(side);
        const QImage icon = render(":/zentavo.svg", {side, side});
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        int opaque = 0;
        int curve = 0;  // the warm band-pass curve against the blue tile
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QColor c = icon.pixelColor(x, y);
                // Each comparison adds 0 or 1. A curve pixel needs red more than 60 above blue, so
                // (200,150,100) counts and a blue tile pixel does not.
                opaque += c.alpha() == 255;
                curve += c.alpha() == 255 && c.red() > c.blue() + 60;
            }
        // The area limit grows with the square of the side: 768 of 1024 pixels at 32, 192 of 256
        // at 16. The curve's limit grows with the side itself, which averages one pixel per
        // column.
        EXPECT_GE(opaque, side * side * 3 / 4);
        EXPECT_GE(curve, side) << "curve pixels";
    }
}
