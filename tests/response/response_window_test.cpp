// The response window driven directly: its figures follow its inputs and the
// engine, a cleared page shows why, the exports match the command line, and it
// comes back where it was.
#include "circuit/opamp.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/mnemonic.h"
#include "tests/support/process.h"
#include "ui/response/figures.h"
#include "ui/response/figures_panel.h"
#include "ui/response/plot.h"
#include "ui/response/window.h"

#include <QAbstractButton>
#include <QChart>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

#include <cmath>
#include <functional>

namespace circuit = zentavo::circuit;
using zentavo::response::Window;

namespace response_window_test {

// Both readers look into m_window, so a test has to open a window before it calls either of them.
class ResponseWindowTest : public ResponseFixture {
protected:
    // Finds the panel by its object name and asks it for one cell, addressed as row/column: "r1/2"
    // is the R1 row in column 2.
    QString cell(const char *name) const
    {
        return m_window->findChild<zentavo::response::FiguresPanel *>(QStringLiteral("FigureGrid"))
            ->cellText(QLatin1String(name));
    }
    // The empty string stands for "no problem shown". isVisibleTo asks about the label relative to
    // its window, so a hidden label counts as no problem even when old text is still in it.
    QString problem() const
    {
        const auto *content = child<QLabel>("Problem");
        return content->isVisibleTo(m_window.get()) ? content->text() : QString();
    }
};

QString range(const circuit::Range &r)
{
    return QString::asprintf("%+.3f … %+.3f %%", r.low, r.high);
}

// The textbook design: f0 1 kHz, Q 10, gain -2, C 100 nF.
const zentavo::ui::PageValues kTextbook = componentsPage(950, 1050, -2, 100, 10);

// One change made through the window's own fields, and the complete set of engine inputs that
// should result from it. The two halves have to describe the same state, or the comparison means
// nothing.
struct InputCase {
    const char *name;
    std::function<void(Window &)> change;
    circuit::Series series;
    circuit::Tolerance tolerance;
    double gbw;
    // A case that leaves out its last initializer gets the default gain, so just the open-loop
    // case has to name one.
    double a0 = circuit::kDefaultOpenLoopGain;
};

// What a case changes: the series chosen, or a number put in a field.
std::function<void(Window &)> chooseSeries(const char *series)
{
    // The lambda runs later, inside the test, and keeps only the pointer, so the argument must
    // outlive it; the string literals used in the table do.
    return [series](Window &w) { w.findChild<QComboBox *>("Series")->setCurrentText(series); };
}
std::function<void(Window &)> putValue(const char *field, double value)
{
    // Captures the field name as a pointer too, so pass a literal. A spin box clamps to its range,
    // so the value in a case has to lie within it.
    return [field, value](Window &w) { w.findChild<QDoubleSpinBox *>(field)->setValue(value); };
}

// Starting point is E24 with 5 % parts and 3 MHz. Choosing a series also moves the resistor
// tolerance (E6 to 20 %, E96 to 1 %) but leaves the capacitor's at 5 %; the remaining rows alter a
// single number.
const InputCase kInputCases[] = {
    {"series_E6_brings_its_tolerance", chooseSeries("E6"), circuit::Series::E6, {20, 5}, 3e6},
    {"series_E96_brings_its_tolerance", chooseSeries("E96"), circuit::Series::E96, {1, 5}, 3e6},
    {"resistor_tolerance", putValue("ResistorTolerance", 10), circuit::Series::E24, {10, 5}, 3e6},
    {"capacitor_tolerance", putValue("CapacitorTolerance", 1), circuit::Series::E24, {5, 1}, 3e6},
    {"gbw", putValue("Gbw", 0.2e6), circuit::Series::E24, {5, 5}, 0.2e6},
    {"open_loop_gain", putValue("OpenLoopGain", 300), circuit::Series::E24, {5, 5}, 3e6, 300},
};

class InputsChangeFigures : public ResponseWindowTest, public testing::WithParamInterface<InputCase> {};

// Reads a set of cells, applies the change, then compares the cells with figures calculated
// separately by stageReference from the inputs the case lists.
TEST_P(InputsChangeFigures, AsTheEngineGivesThemForTheNewInputs)
{
    Window &window = open(kTextbook);
    const QStringList names{"r1/2", "r2/2", "r3/2", "f0/2", "q/4", "worst.f0/1", "worst.q/1", "worst.f0/2", "f0/4"};
    QStringList before;
    for (const QString &name : names)
        before << cell(name.toLatin1());

    // The cells are read straight after this call with no waiting, so the window has to
    // recalculate before the field's setter returns.
    GetParam().change(window);
    const InputCase &c = GetParam();
    circuit::OpAmp opamp;
    opamp.gbw = c.gbw;
    opamp.a0 = c.a0;
    // The engine takes the capacitor in farads, 100e-9, where the page helper takes 100 for the
    // same part. The other design numbers must stay equal to kTextbook's.
    const StageReference report = stageReference(c.series, 950, 1050, -2, 100e-9, 10, c.tolerance, opamp);
    const auto unitText = [](double value, const char *unit) {
        return QString::fromStdString(circuit::siText(value, unit));
    };
    // Column 2 holds the standard parts and what they realise, column 4 the same filter with the
    // real op-amp. In the worst rows column 1 is the worst case and column 2 the spread.
    EXPECT_EQ(cell("r1/2"), unitText(report.parts["R1"], "ohm"));
    EXPECT_EQ(cell("r2/2"), unitText(report.parts["R2"], "ohm"));
    EXPECT_EQ(cell("r3/2"), unitText(report.parts["R3"], "ohm"));
    EXPECT_EQ(cell("f0/2"), unitText(report.realised.f0, "Hz"));
    EXPECT_EQ(cell("worst.f0/1"), range(report.worstCase.f0));
    EXPECT_EQ(cell("worst.q/1"), range(report.worstCase.q));
    EXPECT_EQ(cell("worst.f0/2"), range(report.spread.f0));
    EXPECT_EQ(cell("f0/4"), unitText(report.withOpAmp.f0, "Hz"));
    EXPECT_EQ(cell("q/4"), QString::fromStdString(circuit::numberText(report.withOpAmp.q)));
    // In the series cases nobody typed this number: the field itself must show the tolerance the
    // series brought, besides the figures using it.
    EXPECT_EQ(child<QDoubleSpinBox>("ResistorTolerance")->value(), c.tolerance.resistorPercent);

    QStringList after;
    for (const QString &name : names)
        after << cell(name.toLatin1());
    // One changed cell among the nine is enough, as an input need not move them all. It guards
    // against a case whose change happens to make no difference, which would pass the comparisons
    // above for nothing.
    EXPECT_NE(after, before) << "the input changed no figure";
}

INSTANTIATE_TEST_SUITE_P(Cases, InputsChangeFigures, testing::ValuesIn(kInputCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The ideal parts follow from the design: R3 = 2Q/(2π·f0·C) = 20/(6283·100 nF) = 31.83 kohm, R1 =
// R3/(2·2) = 7.958 kohm, and R2 = R3/(4Q² - 2·2) = 31831/396 = 80.38 ohm.
TEST_F(ResponseWindowTest, IdealAndStandardPartsSideBySideWithTheTextbookFigures)
{
    open(kTextbook);
    EXPECT_EQ(cell("r3/1"), "31.83 kohm");
    EXPECT_EQ(cell("r1/1"), "7.958 kohm");
    EXPECT_EQ(cell("r2/1"), "80.38 ohm");
    EXPECT_EQ(cell("f0/1"), "1 kHz");  // the target
    EXPECT_EQ(cell("q/1"), "10");
}

using zentavo::test::mnemonicOf;
using zentavo::test::mnemonicUse;

TEST_F(ResponseWindowTest, TheOpenLoopGainFieldStartsAtTheDefaultWithAnAltLetterOfItsOwn)
{
    Window &window = open(kTextbook);
    auto *field = child<QDoubleSpinBox>("OpenLoopGain");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value(), circuit::kDefaultOpenLoopGain);
    // The default has to arrive unchanged in three places: the field, the inputs read from it, and
    // the request the analysis was made from.
    EXPECT_EQ(window.inputs().opamp.a0, circuit::kDefaultOpenLoopGain);
    EXPECT_EQ(window.analysis()->figures.request.opamp.a0, circuit::kDefaultOpenLoopGain);

    QString fieldLabel;
    QStringList texts;
    // A label belongs to the field that is its buddy, which is how the caption is found without
    // knowing its object name. Labels without a buddy are left out, since their text gives no Alt
    // letter to a field.
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->buddy() == field)
            fieldLabel = label->text();
        if (label->buddy())
            texts << label->text();
    }
    // Buttons draw on the same Alt letters as the field captions, so they have to be in the list
    // for a clash between the two to show.
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        texts << button->text();
    // The words are searched for unbroken, so the ampersand of the Alt letter must stand outside
    // them.
    EXPECT_TRUE(fieldLabel.contains(QStringLiteral("nyílthurkú erősítés"))) << fieldLabel.toStdString();
    EXPECT_FALSE(mnemonicOf(fieldLabel).isNull()) << fieldLabel.toStdString();
    for (const std::string &clash : mnemonicUse(texts).clashes)
        ADD_FAILURE() << clash;
}

struct OpenLoopCase {
    const char *name;
    zentavo::ui::PageValues values;
    double a0;
};

// The gains run from 50 to 1e12, so the field has to accept that whole span. Both kinds of page
// are present because their figures have a different number of columns.
const OpenLoopCase kOpenLoopCases[] = {
    {"frequency_page_low_gain_op_amp", frequencyPage(75, 2.49, 150, 330), 50},
    {"frequency_page_ideal_gain", frequencyPage(75, 2.49, 150, 330), 1e12},
    {"components_page", kTextbook, 2000},
    {"components_page_high_q", componentsPage(9.95, 10.05, 10, 1000, 100), 1e7},
};

class OpenLoopGain : public ResponseWindowTest, public testing::WithParamInterface<OpenLoopCase> {};

// Sets the gain in the field and follows it through the analysis, the op-amp's cells and the last
// curve.
TEST_P(OpenLoopGain, SetsTheOpAmpColumnTheCurveAndWhatItNeeds)
{
    const OpenLoopCase &c = GetParam();
    Window &window = open(c.values);
    child<QDoubleSpinBox>("OpenLoopGain")->setValue(c.a0);
    ASSERT_TRUE(window.analysis());
    // Taken after the value is set, so that it refers to the analysis made with the new gain.
    const zentavo::response::Analysis &report = *window.analysis();
    circuit::OpAmp opamp;
    opamp.a0 = c.a0;
    // Calculated from the window's own parts, so the choice of parts is not under test here. The
    // same function on the same numbers must give identical doubles, hence the exact comparisons.
    const circuit::Figures expected = circuit::realisedFigures(report.stage().parts, opamp);
    EXPECT_EQ(report.figures.request.opamp.a0, c.a0);
    EXPECT_EQ(report.stage().withOpAmp.f0, expected.f0);
    EXPECT_EQ(report.stage().withOpAmp.q, expected.q);
    EXPECT_EQ(report.stage().withOpAmp.g, expected.g);
    // Both sides are optional: when no GBW is enough at this gain, both have to be empty.
    EXPECT_EQ(report.figures.gbwNeeded, circuit::gbwNeeded(report.stage().parts, c.a0));
    // The op-amp's column is the last of the figures block.
    const QString column = QString::number(report.stage().choice ? 4 : 2);
    // An empty unit selects the plain number format, used for the gain and Q, which are ratios;
    // frequencies get a prefix and Hz.
    const auto text = [](double value, const char *unit) {
        return QString::fromStdString(*unit ? circuit::siText(value, unit) : circuit::numberText(value));
    };
    EXPECT_EQ(cell(("f0/" + column).toLatin1()), text(expected.f0, "Hz"));
    EXPECT_EQ(cell(("b/" + column).toLatin1()), text(expected.b, "Hz"));
    EXPECT_EQ(cell(("g/" + column).toLatin1()), text(expected.g, ""));
    EXPECT_EQ(cell(("q/" + column).toLatin1()), text(expected.q, ""));
    // Relies on the op-amp's curve being the last one in the list; adding another curve after it
    // would break this.
    const zentavo::response::Curve &drawn = window.analysis()->curves.back();
    ASSERT_TRUE(drawn.opamp);
    EXPECT_EQ(drawn.opamp->a0, c.a0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenLoopGain, testing::ValuesIn(kOpenLoopCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct GainLimitedCase {
    const char *name;
    zentavo::ui::PageValues values;
};

// No GBW keeps these within 1 % with the default open-loop gain.
const GainLimitedCase kGainLimitedCases[] = {
    {"design_q100_gain_10", componentsPage(9.95, 10.05, 10, 1000, 100)},
    {"design_q100_gain_1", componentsPage(9900, 10100, -1, 10, 100)},
    {"built_q100", frequencyPage(7.958, 0.0398, 318.3, 10)},
};

class GainLimited : public ResponseWindowTest, public testing::WithParamInterface<GainLimitedCase> {};

// First the line must name the gain as the limit, then, once the field holds enough gain, it must
// go back to naming a GBW.
TEST_P(GainLimited, SaysTheOpenLoopGainIsTheLimitUntilItIsEnough)
{
    Window &window = open(GetParam().values);
    ASSERT_TRUE(window.analysis());
    // A copy, because setting the gain below makes a new analysis while the parts are still needed
    // for the second half.
    const circuit::Section parts = window.analysis()->stage().parts;
    ASSERT_FALSE(window.analysis()->figures.gbwNeeded);
    const double needed = circuit::a0Needed(parts);
    EXPECT_EQ(window.analysis()->figures.a0Needed, needed);
    auto *line = child<QLabel>("GbwNeeded");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("A nyílthurkú erősítés korlátoz, nem a GBW: legalább %1 kell.")
                                .arg(QString::fromStdString(circuit::numberText(needed))));

    // With that gain and a little more, speed is the limit again.
    const double enough = std::ceil(needed * 1.05);
    // The spin box would silently clamp a larger value, and the checks below would then compare
    // figures for two different gains. The value was rounded up to a whole number so that the
    // field's decimals cannot alter it.
    ASSERT_LE(enough, child<QDoubleSpinBox>("OpenLoopGain")->maximum());
    child<QDoubleSpinBox>("OpenLoopGain")->setValue(enough);
    const std::optional<double> gbw = circuit::gbwNeeded(parts, enough);
    ASSERT_TRUE(gbw);
    EXPECT_EQ(window.analysis()->figures.gbwNeeded, gbw);
    // The two needs exclude each other here: a GBW is given now, so the gain must be gone.
    EXPECT_FALSE(window.analysis()->figures.a0Needed);
    EXPECT_EQ(line->text(), QStringLiteral("Szükséges GBW: ") + QString::fromStdString(circuit::siText(*gbw, "Hz")));
}

INSTANTIATE_TEST_SUITE_P(Cases, GainLimited, testing::ValuesIn(kGainLimitedCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct PrefixCase {
    const char *name;
    zentavo::ui::PageValues values;
    const char *cellName;
    QString text;
};

// The page helper takes resistors in kohm and the capacitor in nF: 2.5e-7 kohm is 250 µohm, and
// 0.0047 nF is 4.7 pF. With 75, 2.49 and 150 kohm the gain is 150/(2·75) = 1 and Q is
// ½·√(150·77.49/(75·2.49)) = 3.945.
const PrefixCase kPrefixCases[] = {
    {"picofarad", frequencyPage(75, 2.49, 150, 0.0047), "c/1", QStringLiteral("4.7 pF")},
    {"microfarad", frequencyPage(75, 2.49, 150, 1000), "c/1", QStringLiteral("1 µF")},
    {"microohm", frequencyPage(2.5e-7, 2.49, 150, 330), "r1/1", QStringLiteral("250 µohm")},
    {"megahertz_gbw_header", frequencyPage(75, 2.49, 150, 330), "header1/2", QStringLiteral("GBW = 3 MHz")},
    {"plain_gain", frequencyPage(75, 2.49, 150, 330), "g/1", QStringLiteral("1")},
    {"plain_q", frequencyPage(75, 2.49, 150, 330), "q/1", QStringLiteral("3.945")},
};

class Prefixes : public ResponseWindowTest, public testing::WithParamInterface<PrefixCase> {};

TEST_P(Prefixes, PartsAndFrequenciesAsAnEngineerWritesThem)
{
    open(GetParam().values);
    EXPECT_EQ(cell(GetParam().cellName), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Prefixes, testing::ValuesIn(kPrefixCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct ProblemCase {
    const char *name;
    zentavo::ui::PageValues values;
    QString line;
};

// In the first case the page brings its own message and the window must repeat it word for word.
// In the other two the page has numbers, and the window finds the reason itself.
const ProblemCase kProblemCases[] = {
    {"cleared_page_says_why",
     {zentavo::ui::PageValues::Page::Frequency, {}, true, QStringLiteral("Nincs eredmény: a(z) „R1” mező üres.")},
     QStringLiteral("Nincs eredmény: a(z) „R1” mező üres.")},
    {"negative_part", frequencyPage(-75, 2.49, 150, 330),
     QStringLiteral("Az átvitel csak pozitív alkatrészértékekkel számolható.")},
    {"negative_capacitor_in_a_design", componentsPage(950, 1050, -2, -100, 10),
     QStringLiteral("Ezekből az adatokból nem tervezhető szűrő.")},
};

class ProblemLine : public ResponseWindowTest, public testing::WithParamInterface<ProblemCase> {};

TEST_P(ProblemLine, ReplacesTheCurvesUntilThePageHasAFilterAgain)
{
    // Starts from a working filter, so that curves or an analysis left over from it would be
    // noticed.
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    ASSERT_EQ(problem(), QString());
    window.showPage(GetParam().values);
    EXPECT_EQ(problem(), GetParam().line);
    EXPECT_FALSE(window.analysis().has_value());
    EXPECT_FALSE(child<QPushButton>("Transfer")->isEnabled());
    // The save functions return an empty string on success and the reason otherwise, so any text
    // here means the export was refused.
    EXPECT_NE(window.saveCsv(filePath("stale.csv")), QString());

    window.showPage(frequencyPage(75, 2.49, 150, 330));
    EXPECT_EQ(problem(), QString());
    EXPECT_TRUE(window.analysis().has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProblemLine, testing::ValuesIn(kProblemCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Returns the program's standard output as raw bytes. A non-zero exit status fails the test with
// the error output shown, but the output is still returned.
QByteArray runCalc(const QStringList &arguments)
{
    const zentavo::test::Finished run = zentavo::test::runProgram(QStringLiteral(ZENTAVO_CALC), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return QByteArray::fromStdString(run.out);
}

struct ExportCase {
    const char *name;
    zentavo::ui::PageValues values;
    double gbwHz;
};

const ExportCase kExportCases[] = {
    {"frequency_page", frequencyPage(75, 2.49, 150, 330), 3e6},
    {"components_page_standard_parts", kTextbook, 1.5e6},
    {"components_page_high_q", componentsPage(9.95, 10.05, 10, 1000, 100), 0.75e6},
};

class Export : public ResponseWindowTest, public testing::WithParamInterface<ExportCase> {};

// Exports the same filter from the window and from the command-line program, and expects the CSV
// and the netlist to be equal byte for byte. The picture files are only checked for plausible
// content.
TEST_P(Export, WritesFourFilesAndTheTextOnesMatchTheCommandLine)
{
    Window &window = open(GetParam().values);
    window.findChild<QDoubleSpinBox *>("Gbw")->setValue(GetParam().gbwHz);
    ASSERT_TRUE(window.analysis());
    // The Frequency page's own fields, or the standard parts as "Átvisz" types them there.
    QStringList fields = window.analysis()->transferTexts;
    // Empty transfer texts mean the page's own four fields describe the filter. They are written
    // with 17 significant digits, enough for a double to be read back exactly; fewer could shift
    // the last digits of the output.
    if (fields.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            fields << QString::number(GetParam().values.fields[std::size_t(i)], 'g', 17);
    }
    // Read back from the window, not taken from the case, so the program gets the number the field
    // really holds.
    const QString gbw = QString::number(window.inputs().opamp.gbw, 'g', 17);

    ASSERT_EQ(window.saveCsv(filePath("a.csv")), QString());
    ASSERT_EQ(window.saveNetlist(filePath("a.cir")), QString());
    ASSERT_EQ(window.savePng(filePath("a.png")), QString());
    ASSERT_EQ(window.saveSvg(filePath("a.svg")), QString());

    EXPECT_EQ(zentavo::test::readFile(filePath("a.csv")),
              runCalc(QStringList{"response"} + fields + QStringList{"--gbw", gbw}));
    EXPECT_EQ(zentavo::test::readFile(filePath("a.cir")),
              runCalc(QStringList{"netlist"} + fields + QStringList{"--gbw", gbw}));
    // An image that cannot be loaded is null, so this also proves the file is a readable picture.
    const QImage png(filePath("a.png"));
    EXPECT_FALSE(png.isNull());
    EXPECT_GT(png.width(), 200);
    // The caption is searched for as text, so the drawing must keep its lettering as characters
    // and not turn it into outlines.
    const QByteArray svg = zentavo::test::readFile(filePath("a.svg"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_TRUE(svg.contains("<path"));
    EXPECT_TRUE(svg.contains("Frekvencia"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Export, testing::ValuesIn(kExportCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Each of the four exports must report the missing folder with the same message, rather than
// create it or stay silent.
TEST_F(ResponseWindowTest, ExportOfAnUnwritablePathFails)
{
    Window &window = open(kTextbook);
    const QString missing = filePath("no/such/folder/a");
    for (const QString &problem : {window.saveCsv(missing + ".csv"), window.saveNetlist(missing + ".cir"),
                                   window.savePng(missing + ".png"), window.saveSvg(missing + ".svg")})
        EXPECT_EQ(problem, QStringLiteral("a mappa nem létezik"));
}

TEST_F(ResponseWindowTest, InputsAndPlaceRoundTripThroughTheSettingsFile)
{
    Window &first = open(kTextbook);
    // Changing the series also sets the resistor tolerance, which the restored window is checked
    // for below.
    first.findChild<QComboBox *>("Series")->setCurrentText("E48");
    first.findChild<QDoubleSpinBox *>("CapacitorTolerance")->setValue(2);
    first.findChild<QDoubleSpinBox *>("Gbw")->setValue(12.5e6);
    first.findChild<QDoubleSpinBox *>("OpenLoopGain")->setValue(1.5e6);
    first.setGeometry(QRect(30, 40, 700, 450));
    first.saveSettings();
    // Copied while the first window still exists; replacing m_window below destroys it and leaves
    // the reference dangling.
    const zentavo::response::Inputs saved = first.inputs();
    const QRect geometry = first.geometry();

    // The new window is built before the old one is destroyed, so it can only restore what the
    // explicit saveSettings call wrote.
    m_window = std::make_unique<Window>(settingsPath());
    m_window->showPage(kTextbook);
    const zentavo::response::Inputs restored = m_window->inputs();
    EXPECT_EQ(restored.series, circuit::Series::E48);
    EXPECT_EQ(restored.tolerance.resistorPercent, 2);  // E48's usual tolerance, never typed
    EXPECT_EQ(restored.tolerance.capacitorPercent, 2);
    EXPECT_EQ(restored.opamp.gbw, saved.opamp.gbw);
    EXPECT_EQ(restored.opamp.a0, 1.5e6);
    EXPECT_EQ(m_window->geometry(), geometry);
    EXPECT_TRUE(zentavo::settings::loadResponseSettings(settingsPath()).open);
}

struct PlaceCase {
    const char *name;
    bool screenPresent;
};

class RestoredPlace : public ResponseWindowTest, public testing::WithParamInterface<PlaceCase> {};

// The stored size is restored either way, but the stored position only when the named monitor is
// present; otherwise the window must stand somewhere else.
TEST_P(RestoredPlace, OnlyOnAMonitorThatIsStillThere)
{
    const QRect stored(50, 60, 700, 450);
    zentavo::settings::ResponseSettings settings;
    settings.geometry = stored;
    settings.screen = GetParam().screenPresent ? QGuiApplication::primaryScreen()->name() : QStringLiteral("gone");
    zentavo::settings::saveResponseSettings(settingsPath(), settings);

    // Never shown: size and position have to be in place once the constructor returns.
    const Window window(settingsPath());
    EXPECT_EQ(window.size(), stored.size());
    // Compares two truth values, so the case without the monitor also fails if the window does
    // land on the stored corner.
    EXPECT_EQ(window.pos() == stored.topLeft(), GetParam().screenPresent);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoredPlace,
                         testing::Values(PlaceCase{"monitor_present", true}, PlaceCase{"monitor_gone", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two kinds of damage are told apart. Text that cannot be used (E7, x, fast) gives the default:
// E24, 5 % and 3 MHz. A readable number out of range is moved to the nearest limit: -2 % becomes
// 0, and a gain of -200000 becomes the minimum.
TEST_F(ResponseWindowTest, DamagedSectionGivesDefaultInputsAndLimitsForNumbersBeyondThem)
{
    writeSettingsFile(
        "[Grafikon]\r\nSeries=E7\r\nResistorTolerance=x\r\nCapacitorTolerance=-2\r\nGBW=fast\r\nA0=-200000\r\n");
    // Built after the file is written, because the settings are read when the window is made.
    Window window(settingsPath());
    window.showPage(kTextbook);
    const zentavo::response::Inputs inputs = window.inputs();
    EXPECT_EQ(inputs.series, circuit::Series::E24);
    EXPECT_EQ(inputs.tolerance.resistorPercent, 5);
    EXPECT_EQ(inputs.tolerance.capacitorPercent, 0);
    EXPECT_EQ(inputs.opamp.gbw, 3e6);
    EXPECT_EQ(inputs.opamp.a0, zentavo::settings::kMinOpenLoopGain);
}

}  // namespace response_window_test

namespace response_window_test {

// Moves the mouse to where the peak should be drawn and compares the readout with the calculated
// figures. These parts give an f0 of about 25.4 Hz and a gain of 1, which is 0 dB.
TEST_F(ResponseWindowTest, PointerReadsOutFrequencyAndGainOfTheBuiltFilter)
{
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    auto *plot = window.findChild<zentavo::response::ResponsePlot *>(QStringLiteral("ResponsePlot"));
    ASSERT_NE(plot, nullptr);
    QChart *chart = plot->chart();
    const circuit::Figures &built = window.analysis()->stage().withOpAmp;
    // Over the peak: f0 and the peak gain, as the figures give them.
    const QPointF peak = chart->mapToPosition(QPointF(std::log10(built.f0), 0), chart->series().front());
    // The curve's x values are log10 of the frequency, so 25.4 Hz lies at about 1.4. The point
    // then goes from chart to scene to view coordinates, and the event goes to the viewport, which
    // is where a graphics view receives its mouse events.
    QTest::mouseMove(plot->viewport(), plot->mapFromScene(chart->mapToScene(peak)));
    const QString readout = child<QLabel>("Readout")->text();
    // f0 within a pixel or two: the log axis spans four decades.
    const QRegularExpressionMatch frequency =
        QRegularExpression(QStringLiteral("^Frekvencia: ([0-9.]+) Hz")).match(readout);
    ASSERT_TRUE(frequency.hasMatch()) << readout.toStdString();
    // Two percent of 25.4 Hz is about 0.5 Hz, room for the pointer being placed on whole pixels.
    EXPECT_NEAR(frequency.captured(1).toDouble(), built.f0, built.f0 * 0.02) << readout.toStdString();
    // Within a pixel of the peak, on the log axis.
    EXPECT_TRUE(readout.contains(QRegularExpression(QStringLiteral("erősítés: -?0\\.0\\d dB$"))))
        << readout.toStdString();
    // Outside the plot area nothing is read out.
    QTest::mouseMove(plot->viewport(), QPoint(1, 1));
    // The readout must be cleared when the pointer leaves the plot area, not keep the last value.
    EXPECT_EQ(child<QLabel>("Readout")->text(), QString());
}

}  // namespace response_window_test
