// A wrapping label remembers its height for each width: after its text or
// its font changes it answers as a label freshly made so, never the old height.
#include "tests/response/response_fixture.h"
#include "ui/response/plot_common.h"

#include <QFont>

namespace wrapping_label_test {

using zentavo::response::WrappingLabel;

const QString kShort = QStringLiteral("f0");
const QString kLong = QStringLiteral("<b>━</b> Erősítés &nbsp; <b>┆</b> f0 &nbsp; <b>⊓</b> Sáv a -3 dB pontok "
                                     "között &nbsp; <b>■</b> Célsáv a megadott tűréssel");

struct Change {
    const char *name;
    QString before, after;
    int pointSize;  // of the font after the change; 0 keeps it
};

const Change kChanges[] = {
    {"LongerText", kShort, kLong, 0},
    {"ShorterText", kLong, kShort, 0},
    {"LargerFont", kLong, kLong, 30},
};

class WrappingLabelTest : public ::testing::TestWithParam<Change> {};

TEST_P(WrappingLabelTest, AnswersAsAFreshLabelAfterAChange)
{
    const Change &change = GetParam();
    const int widths[] = {60, 120, 400};
    WrappingLabel label;
    label.setTextFormat(Qt::RichText);
    label.setText(change.before);
    int heightBefore = 0;
    for (int width : widths)
        heightBefore += label.heightForWidth(width);

    label.setText(change.after);
    WrappingLabel fresh;
    fresh.setTextFormat(Qt::RichText);
    if (change.pointSize > 0) {
        QFont font = label.font();
        font.setPointSize(change.pointSize);
        label.setFont(font);
        fresh.setFont(font);
    }
    fresh.setText(change.after);
    int heightAfter = 0;
    for (int width : widths) {
        EXPECT_EQ(label.heightForWidth(width), fresh.heightForWidth(width)) << width;
        heightAfter += label.heightForWidth(width);
    }
    EXPECT_NE(heightAfter, heightBefore);
}

INSTANTIATE_TEST_SUITE_P(Changes, WrappingLabelTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change> &info) { return std::string(info.param.name); });

}  // namespace wrapping_label_test
