// Every numeric field of the response window reads what engineers type, and
// refuses what it cannot read where the user sees it: the field marked, its
// last good value kept and still in use.
#include "tests/response/response_fixture.h"
#include "ui/response/number_box.h"
#include "ui/response/window.h"

#include <QLineEdit>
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

const TypedCase kTypedCases[] = {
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
};

class TypedNumber : public ResponseFixture, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNumber, ReadOrRefusedVisiblyWithTheLastGoodValueKept)
{
    const TypedCase &c = GetParam();
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    auto *box = child<NumberBox>(c.field);
    const double before = box->value();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromUtf8(c.typed));
    QTest::keyClick(box, Qt::Key_Return);
    if (c.value) {
        EXPECT_DOUBLE_EQ(box->value(), *c.value);
        EXPECT_FALSE(box->refused());
    } else {
        EXPECT_EQ(box->value(), before);
        EXPECT_TRUE(box->refused());
        EXPECT_TRUE(box->toolTip().contains(QString::fromUtf8(c.typed).trimmed())) << box->toolTip().toStdString();
        EXPECT_NE(box->palette().color(QPalette::Base), window.palette().color(QPalette::Base));
    }
    // The window computes with what the field shows.
    EXPECT_DOUBLE_EQ(box->valueFromText(box->text()), box->value());

    // The next readable text takes the mark away.
    box->selectAll();
    QTest::keyClicks(box, box->textFromValue(before));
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
    QTest::keyClick(stages, Qt::Key_Return);
    EXPECT_TRUE(stages->refused());
    EXPECT_EQ(stages->value(), 1);
    stages->selectAll();
    QTest::keyClicks(stages, QStringLiteral("3"));
    QTest::keyClick(stages, Qt::Key_Return);
    EXPECT_FALSE(stages->refused());
    EXPECT_EQ(stages->value(), 3);
}

}  // namespace number_fields_test
