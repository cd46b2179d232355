// Every numeric field of the response window reads what engineers type, and
// refuses what it cannot read where the user sees it: the field marked, its
// last good value kept and still in use.
#include "tests/response/response_fixture.h"
#include "ui/response/number_box.h"
#include "ui/response/window.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <optional>

namespace number_fields_test {

using zentavo::response::CountBox;
using zentavo::response::NumberBox;
using zentavo::response::Window;

struct TypedCase {
    const char *name, *field, *typed;
    std::optional<double> value;  // none: refused, the value before kept
};

// A field shows its value in one unit, and a bare number is read in it.
const TypedCase kTypedCases[] = {
    {"gbw_bare_in_megahertz", "Gbw", "4", 4e6},
    {"gbw_exponent", "Gbw", "2.5E6", 2.5e6},
    {"gbw_prefix", "Gbw", "3M", 3e6},
    {"gbw_prefix_and_unit", "Gbw", "10 MHz", 10e6},
    {"gbw_kilo", "Gbw", "470k", 470e3},
    {"gbw_beyond_range", "Gbw", "1e12", std::nullopt},
    {"gbw_beyond_double", "Gbw", "1e400", std::nullopt},
    {"gbw_letters", "Gbw", "1x12", std::nullopt},
    {"gbw_other_unit", "Gbw", "3 MF", std::nullopt},
    {"open_loop_gain_exponent", "OpenLoopGain", "1e5", 1e5},
    {"open_loop_gain_prefix", "OpenLoopGain", "200k", 200e3},
    {"open_loop_gain_empty", "OpenLoopGain", "", std::nullopt},
    {"tolerance_comma", "CapacitorTolerance", "2,5", 2.5},
    {"tolerance_with_unit", "CapacitorTolerance", "10 %", 10},
    {"tolerance_negative", "CapacitorTolerance", "-1", std::nullopt},
    {"tolerance_nan", "ResistorTolerance", "nan", std::nullopt},
    {"voltage_noise_bare", "VoltageNoise", "4", 4e-9},
    {"voltage_noise_base_unit", "VoltageNoise", "4 nV", 4e-9},
    {"voltage_noise_prefix", "VoltageNoise", "4n", 4e-9},
    {"voltage_noise_exponent", "VoltageNoise", "4e-9", 4e-9},
    {"voltage_noise_whole_unit", "VoltageNoise", "4 nV/\u221aHz", 4e-9},
    {"voltage_noise_rt_hz", "VoltageNoise", "4 nV/rtHz", 4e-9},
    {"voltage_noise_volts", "VoltageNoise", "4 V", std::nullopt},
    {"voltage_noise_amperes", "VoltageNoise", "4 nA", std::nullopt},
    {"current_noise_bare", "CurrentNoise", "2", 2e-12},
    {"current_noise_femto", "CurrentNoise", "0.5 fA", 0.5e-15},
    {"full_scale_bare", "FullScale", "2", 2},
    {"full_scale_milli", "FullScale", "500 mV", 0.5},
};

// Typed key by key, as a keyboard with "√" on it would.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The tab that holds `widget` shown, so that it may take the keys.
void showTabOf(QWidget *window, QWidget *widget)
{
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(widget))
                tabs->setCurrentIndex(i);
}

class TypedNumber : public ResponseFixture, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNumber, ReadOrRefusedVisiblyWithTheLastGoodValueKept)
{
    const TypedCase &c = GetParam();
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    auto *box = child<NumberBox>(c.field);
    showTabOf(&window, box);
    const double before = box->value();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, QString::fromUtf8(c.typed));
    // Marked while the text shows, before Enter.
    EXPECT_EQ(box->refused(), !c.value);
    EXPECT_EQ(box->palette().color(QPalette::Base) != window.palette().color(QPalette::Base), !c.value);
    QTest::keyClick(box, Qt::Key_Return);
    if (c.value) {
        EXPECT_DOUBLE_EQ(box->value(), *c.value);
    } else {
        // Back to the value before the typing, shown, and so no longer marked;
        // the tooltip still says what was refused.
        EXPECT_EQ(box->value(), before);
        EXPECT_TRUE(box->toolTip().contains(QString::fromUtf8(c.typed).trimmed())) << box->toolTip().toStdString();
    }
    EXPECT_FALSE(box->refused());
    EXPECT_EQ(box->palette().color(QPalette::Base), window.palette().color(QPalette::Base));
    // The window computes with what the field shows.
    EXPECT_DOUBLE_EQ(box->valueFromText(box->text()), box->value());

    // What the field shows reads back as its value.
    box->selectAll();
    typeText(box, box->textFromValue(before));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->refused());
    EXPECT_EQ(box->value(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedNumber, testing::ValuesIn(kTypedCases),
                         [](const testing::TestParamInfo<TypedCase> &info) { return info.param.name; });

TEST_F(ResponseFixture, TheOpAmpsFieldsFollowWhatWasTypedIntoTheAnalysis)
{
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    auto *gbw = child<NumberBox>("Gbw");
    gbw->setFocus();
    gbw->selectAll();
    QTest::keyClicks(gbw, QStringLiteral("12 MHz"));
    QTest::keyClick(gbw, Qt::Key_Tab);
    EXPECT_EQ(window.inputs().opamp.gbw, 12e6);
    EXPECT_EQ(window.analysis()->figures.request.opamp.gbw, 12e6);
    gbw->stepBy(1);
    EXPECT_EQ(gbw->value(), 20e6);
    gbw->stepBy(-2);
    EXPECT_EQ(gbw->value(), 5e6);
}

TEST_F(ResponseFixture, TheNumberOfStagesIsReadTheSameWay)
{
    open(componentsPage(9000, 11000, 1, 10, 10));
    auto *stages = child<CountBox>("Stages");
    stages->setFocus();
    stages->selectAll();
    QTest::keyClicks(stages, QStringLiteral("2.5"));
    EXPECT_TRUE(stages->refused());
    QTest::keyClick(stages, Qt::Key_Return);
    EXPECT_FALSE(stages->refused());
    EXPECT_EQ(stages->value(), 1);
    stages->selectAll();
    QTest::keyClicks(stages, QStringLiteral("3"));
    QTest::keyClick(stages, Qt::Key_Return);
    EXPECT_FALSE(stages->refused());
    EXPECT_EQ(stages->value(), 3);
}

// Each keystroke is read: the analysis follows the text without Enter, and a
// text that cannot be read leaves the last value read in use, marked.
struct KeystrokeCase {
    const char *name, *field, *typed;
    double value;  // in use after the last keystroke
    bool marked;
};

const KeystrokeCase kKeystrokeCases[] = {
    {"gbw_follows", "Gbw", "12", 12e6, false},
    {"gbw_half_typed_unit", "Gbw", "12 MH", 12e6, true},
    {"voltage_noise_follows", "VoltageNoise", "25", 25e-9, false},
    {"voltage_noise_half_typed_unit", "VoltageNoise", "25 nV/", 25e-9, true},
    {"tolerance_follows", "CapacitorTolerance", "2,5", 2.5, false},
    {"open_loop_gain_follows", "OpenLoopGain", "1e5", 1e5, false},
    {"open_loop_gain_too_large_on_the_way", "OpenLoopGain", "1e50", 1e5, true},
};

class Keystrokes : public ResponseFixture, public testing::WithParamInterface<KeystrokeCase> {};

TEST_P(Keystrokes, RecomputeAsTyped)
{
    const KeystrokeCase &c = GetParam();
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    auto *box = child<NumberBox>(c.field);
    showTabOf(&window, box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, QString::fromUtf8(c.typed));
    EXPECT_DOUBLE_EQ(box->value(), c.value);
    EXPECT_EQ(box->refused(), c.marked);
    const zentavo::response::Inputs inputs = window.inputs();
    const double used = std::string_view(c.field) == "Gbw"            ? inputs.opamp.gbw
                        : std::string_view(c.field) == "VoltageNoise" ? inputs.opamp.en
                        : std::string_view(c.field) == "OpenLoopGain" ? inputs.opamp.a0
                                                                      : inputs.tolerance.capacitorPercent;
    EXPECT_DOUBLE_EQ(used, c.value);
    ASSERT_TRUE(window.analysis());
    if (std::string_view(c.field) == "Gbw") {
        EXPECT_DOUBLE_EQ(window.analysis()->figures.request.opamp.gbw, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Keystrokes, testing::ValuesIn(kKeystrokeCases),
                         [](const testing::TestParamInfo<KeystrokeCase> &info) { return info.param.name; });

TEST_F(ResponseFixture, TheNumberOfStagesFollowsEachKeystroke)
{
    open(componentsPage(9000, 11000, 1, 10, 10));
    auto *stages = child<CountBox>("Stages");
    auto *rows = child<QTableWidget>("CascadeStages");
    stages->setFocus();
    stages->selectAll();
    QTest::keyClicks(stages, QStringLiteral("3"));
    EXPECT_EQ(stages->value(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() == 3; }, 60000)) << rows->rowCount();
    QTest::keyClick(stages, Qt::Key_Backspace);
    QTest::keyClicks(stages, QStringLiteral("x"));
    EXPECT_TRUE(stages->refused());
    EXPECT_EQ(stages->value(), 3);
}

// A value put in the field, not typed (the stored one, a step), is shown unmarked.
TEST_F(ResponseFixture, AValueShownIsNeverMarked)
{
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    auto *box = child<NumberBox>("VoltageNoise");
    showTabOf(&window, box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("4 V"));
    ASSERT_TRUE(box->refused());
    box->setValue(20e-9);
    EXPECT_FALSE(box->refused());
    EXPECT_EQ(box->text(), QStringLiteral("20 nV/\u221aHz"));
    QTest::keyClicks(box, QStringLiteral("x"));
    ASSERT_TRUE(box->refused());
    box->stepBy(1);
    EXPECT_FALSE(box->refused());
    EXPECT_DOUBLE_EQ(box->value(), 50e-9);
}

}  // namespace number_fields_test
