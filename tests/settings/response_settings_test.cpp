// The window's "Grafikon" section of the settings file: it round-trips, a
// damaged entry gives its default, and nothing else in the file changes.
#include "settings/response_settings.h"
#include "settings/settings.h"
#include "tests/support/files.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace settings = zentavo::settings;
using settings::ResponseSettings;

namespace response_settings_test {

using zentavo::test::readFile;

// A settings file of the test's own.
class ResponseSettingsTest : public testing::Test {
protected:
    QString settingsPath() const { return m_folder.path(); }
    void writeSettingsFile(const QByteArray &content) const
    {
        ASSERT_TRUE(zentavo::test::writeFile(settingsPath(), content));
    }

private:
    zentavo::test::TempFolder m_folder;
};

ResponseSettings changed()
{
    ResponseSettings value;
    value.series = QStringLiteral("E96");
    value.resistorTolerancePercent = 0.25;
    value.capacitorTolerancePercent = 2.5;
    value.gbwHz = 10e6;
    value.openLoopGain = 1e6;
    value.voltageNoise = 4.5e-9;
    value.currentNoise = 2e-15;
    value.fullScale = 7.07;
    value.geometry = QRect(-40, 25, 900, 500);
    value.screen = QStringLiteral("HDMI-1");
    value.open = true;
    value.compensate = true;
    value.plot = QStringLiteral("noise");
    value.sideTab = 1;
    value.cascade.headroomOrder = true;
    return value;
}

TEST_F(ResponseSettingsTest, SavedSectionLoadsBackAndTheRestOfTheFileStays)
{
    const QByteArray before = "; kept\r\n[Edit]\r\nEdit1=12\r\nEdit7=-3\r\nTab=1\r\n\r\n[Other]\r\nX=1\r\n";
    writeSettingsFile(before);
    const settings::Settings edits = settings::load(settingsPath());

    settings::saveResponseSettings(settingsPath(), changed());
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()), changed());
    EXPECT_EQ(settings::load(settingsPath()), edits);
    const QByteArray after = readFile(settingsPath());
    EXPECT_TRUE(after.startsWith(before)) << after.toStdString();
    EXPECT_TRUE(after.contains("\r\nCompensate=1\r\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("\r\nPlot=noise\r\nTab=1\r\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("\r\nHeadroomOrder=1\r\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("[Grafikon]\r\nSeries=E96\r\nResistorTolerance=0.25\r\nCapacitorTolerance=2.5\r\n"
                               "OpAmp=\r\nGBW=10000000\r\nA0=1000000\r\nVoltageNoise=0.0000000045\r\n"
                               "CurrentNoise=0.000000000000002\r\nFullScale=7.07\r\n"))
        << after.toStdString();

    // Saving again changes values in place, adding no second section.
    ResponseSettings closed = changed();
    closed.open = false;
    settings::saveResponseSettings(settingsPath(), closed);
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()), closed);
    EXPECT_EQ(readFile(settingsPath()).count("[Grafikon]"), 1);
}

struct DamagedCase {
    const char *name;
    QByteArray section;
    ResponseSettings expected;
};

ResponseSettings with(void (*change)(ResponseSettings &))
{
    ResponseSettings value;
    change(value);
    return value;
}

const DamagedCase kDamagedCases[] = {
    {"no_section", "", {}},
    {"empty_section", "[Grafikon]\r\n", {}},
    {"garbage_values",
     "[Grafikon]\r\nResistorTolerance=lots\r\nCapacitorTolerance=\r\nGBW=3 MHz\r\nA0=200k\r\nLeft=x\r\nTop=1\r\n"
     "Width=2\r\nHeight=3\r\nOpen=yes\r\n",
     {}},
    // Beyond a limit, the nearest limit.
    {"out_of_range",
     "[Grafikon]\r\nResistorTolerance=-1\r\nCapacitorTolerance=51\r\nGBW=0\r\nA0=0\r\nWidth=0\r\nHeight=5\r\n"
     "Left=0\r\nTop=0\r\n",
     with([](ResponseSettings &s) {
         s.resistorTolerancePercent = 0;
         s.capacitorTolerancePercent = settings::kMaxTolerancePercent;
         s.gbwHz = settings::kMinGbwHz;
         s.openLoopGain = settings::kMinOpenLoopGain;
     })},
    {"not_finite", "[Grafikon]\r\nGBW=inf\r\nCapacitorTolerance=nan\r\nA0=-inf\r\nResistorTolerance=1e308\r\n",
     with([](ResponseSettings &s) {
         s.gbwHz = settings::kMaxGbwHz;
         s.openLoopGain = settings::kMinOpenLoopGain;
         s.resistorTolerancePercent = settings::kMaxTolerancePercent;
     })},
    {"open_loop_gain_beyond_any_op_amp", "[Grafikon]\r\nA0=1e13\r\n",
     with([](ResponseSettings &s) { s.openLoopGain = settings::kMaxOpenLoopGain; })},
    {"open_loop_gain_alone", "[Grafikon]\r\nA0=2e6\r\nGBW=-1\r\n", with([](ResponseSettings &s) {
         s.openLoopGain = 2e6;
         s.gbwHz = settings::kMinGbwHz;
     })},
    {"noise_out_of_range", "[Grafikon]\r\nVoltageNoise=-1e-9\r\nCurrentNoise=1\r\nFullScale=0\r\n",
     with([](ResponseSettings &s) {
         s.voltageNoise = 0;
         s.currentNoise = settings::kMaxCurrentNoise;
         s.fullScale = settings::kMinFullScale;
     })},
    {"noise_damaged", "[Grafikon]\r\nVoltageNoise=10 nV\r\nCurrentNoise=nan\r\nFullScale=\r\n", {}},
    {"noise_none_and_a_small_full_scale", "[Grafikon]\r\nVoltageNoise=0\r\nCurrentNoise=0\r\nFullScale=0.01\r\n",
     with([](ResponseSettings &s) {
         s.voltageNoise = 0;
         s.currentNoise = 0;
         s.fullScale = 0.01;
     })},
    {"binary", QByteArray("[Grafikon]\r\nGBW=\x01\xff\xfe\x00\x10", 17), {}},
    {"one_good_entry_among_bad", "[Grafikon]\r\nGBW=x3\r\nCapacitorTolerance=1\r\nOpen=2\r\n",
     with([](ResponseSettings &s) { s.capacitorTolerancePercent = 1; })},
    {"geometry_beyond_any_screen",
     "[Grafikon]\r\nLeft=2147483647\r\nTop=-2147483648\r\nWidth=2147483647\r\nHeight=2147483647\r\n",
     with([](ResponseSettings &s) { s.geometry = QRect(16777215, -16777215, 16777215, 16777215); })},
    {"compensate", "[Grafikon]\r\nCompensate=1\r\n", with([](ResponseSettings &s) { s.compensate = true; })},
    {"compensate_not_a_flag", "[Grafikon]\r\nCompensate=yes\r\n", {}},
    {"compensate_two", "[Grafikon]\r\nCompensate=2\r\n", {}},
    // What the window showed: the plot, the side's tab, the stages' order.
    {"plot_and_tab", "[Grafikon]\r\nPlot=phase\r\nTab=1\r\nHeadroomOrder=1\r\n", with([](ResponseSettings &s) {
         s.plot = QStringLiteral("phase");
         s.sideTab = 1;
         s.cascade.headroomOrder = true;
     })},
    {"plot_in_capitals", "[Grafikon]\r\nPlot= Step \r\n",
     with([](ResponseSettings &s) { s.plot = QStringLiteral("step"); })},
    {"plot_unknown", "[Grafikon]\r\nPlot=bode\r\n", {}},
    {"plot_caption_not_name", "[Grafikon]\r\nPlot=Fázis\r\n", {}},
    {"plot_empty", "[Grafikon]\r\nPlot=\r\n", {}},
    {"tab_last", "[Grafikon]\r\nTab=3\r\n", with([](ResponseSettings &s) { s.sideTab = 3; })},
    {"tab_beyond", "[Grafikon]\r\nTab=4\r\n", {}},
    {"tab_beyond_any_int", "[Grafikon]\r\nTab=99999999999\r\n", {}},
    {"tab_empty", "[Grafikon]\r\nTab=\r\n", {}},
    {"tab_negative", "[Grafikon]\r\nTab=-1\r\n", {}},
    {"tab_not_a_number", "[Grafikon]\r\nTab=noise\r\n", {}},
    {"headroom_order_not_a_flag", "[Grafikon]\r\nHeadroomOrder=yes\r\n", {}},
    {"headroom_order_two", "[Grafikon]\r\nHeadroomOrder=2\r\n", {}},
    {"open_and_geometry", "[grafikon]\r\nopen=1\r\nLeft=-10\r\nTop=20\r\nWidth=300\r\nHeight=200\r\nScreen=DP-2\r\n",
     with([](ResponseSettings &s) {
         s.open = true;
         s.geometry = QRect(-10, 20, 300, 200);
         s.screen = QStringLiteral("DP-2");
     })},
};

class DamagedSection : public ResponseSettingsTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSection, GivesDefaultsEntryByEntryAndLosesNothingElse)
{
    const QByteArray edit = "[Edit]\r\nEdit1=1\r\nEdit2=2\r\nEdit9=9\r\nTab=1\r\n";
    writeSettingsFile(edit + GetParam().section);
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()), GetParam().expected);

    settings::saveResponseSettings(settingsPath(), settings::loadResponseSettings(settingsPath()));
    const settings::Settings edits = settings::load(settingsPath());
    EXPECT_EQ(edits.edits[0], "1");
    EXPECT_EQ(edits.edits[1], "2");
    EXPECT_EQ(edits.edits[8], "9");
    EXPECT_EQ(edits.tab, 1);
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSection, testing::ValuesIn(kDamagedCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace response_settings_test
