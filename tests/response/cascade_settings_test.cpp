// The cascade's entries of section "Grafikon": Stages, Shape and Ripple
// round-trip, a damaged one gives its own default only, one beyond a limit
// the limit; and the window writes back what it uses for every entry.
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"

namespace settings = zentavo::settings;
using settings::CascadeSettings;

using zentavo::test::readFile;

namespace cascade_settings_test {

class CascadeSettingsTest : public ResponseFixture {};

struct RoundTripCase {
    const char *name;
    CascadeSettings value;
    QByteArray lines;  // as written
};

const RoundTripCase kRoundTripCases[] = {
    {"defaults", {}, "Stages=1\r\nShape=butterworth\r\nRipple=1\r\n"},
    {"chebyshev_least_ripple",
     {5, QStringLiteral("chebyshev"), 0.01},
     "Stages=5\r\nShape=chebyshev\r\nRipple=0.01\r\n"},
    {"bessel_most_ripple", {3, QStringLiteral("bessel"), 3}, "Stages=3\r\nShape=bessel\r\nRipple=3\r\n"},
    {"odd_ripple", {2, QStringLiteral("chebyshev"), 0.1 + 0.2}, "Ripple=0.30000000000000004\r\n"},
    {"hp_lp_e24",
     {2, QStringLiteral("butterworth"), 1, false, QStringLiteral("hp-lp"), QStringLiteral("E24")},
     "Form=hp-lp\r\nCapacitors=E24\r\n"},
    {"staggered_e12",
     {3, QStringLiteral("bessel"), 1, true, QStringLiteral("staggered"), QStringLiteral("E12")},
     "Form=staggered\r\nCapacitors=E12\r\n"},
};

class CascadeRoundTrip : public CascadeSettingsTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(CascadeRoundTrip, SavedEntriesLoadBackAndKeepTheOthers)
{
    settings::ResponseSettings value;
    value.series = QStringLiteral("E96");
    value.gbwHz = 12e6;
    value.cascade = GetParam().value;
    settings::saveResponseSettings(settingsPath(), value);
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()), value);
    const QByteArray file = readFile(settingsPath());
    EXPECT_TRUE(file.contains(GetParam().lines)) << file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeRoundTrip, testing::ValuesIn(kRoundTripCases),
                         [](const auto &info) { return std::string(info.param.name); });

CascadeSettings with(int stages, const char *shape, double ripple)
{
    return {stages, QLatin1String(shape), ripple};
}

constexpr char kBinary[] = "Stages=\x02\xff\r\nShape=\xfe\x00x\r\nRipple=\x01\r\n";

struct DamagedCase {
    const char *name;
    QByteArray lines;
    CascadeSettings expected;
};

const DamagedCase kDamagedCases[] = {
    {"missing", "", {}},
    {"empty_values", "Stages=\r\nShape=\r\nRipple=\r\n", {}},
    {"stages_out_of_range", "Stages=6\r\nShape=bessel\r\n", with(5, "bessel", 1)},
    {"stages_zero_and_negative_ripple", "Stages=0\r\nRipple=-0.5\r\n", with(1, "butterworth", 0.01)},
    {"stages_not_whole", "Stages=2.5\r\nRipple=0.25\r\n", with(1, "butterworth", 0.25)},
    {"unknown_shape", "Stages=4\r\nShape=elliptic\r\n", with(4, "butterworth", 1)},
    {"shape_in_hungarian", "Shape=Csebisev\r\n", {}},
    {"shape_in_capitals_and_spaces", "Shape= Chebyshev \r\nStages= 2 \r\n", with(2, "chebyshev", 1)},
    {"ripple_below_least", "Ripple=0.001\r\n", with(1, "butterworth", 0.01)},
    {"ripple_above_most", "Ripple=3.5\r\n", with(1, "butterworth", 3)},
    {"ripple_not_finite", "Ripple=nan\r\nStages=inf\r\n", with(5, "butterworth", 1)},
    {"ripple_with_unit", "Ripple=0.5 dB\r\n", {}},
    {"binary", QByteArray(kBinary, sizeof kBinary - 1), {}},
    {"form_and_series_defaults", "Form=\r\nCapacitors=\r\n", {}},
    {"unknown_form_and_series", "Form=wide\r\nCapacitors=E96\r\nStages=2\r\n", with(2, "butterworth", 1)},
    {"form_in_hungarian", "Form=automatikus\r\n", {}},
    {"form_and_series_in_other_case",
     "Form= HP-LP \r\nCapacitors=e12\r\n",
     {1, QStringLiteral("butterworth"), 1, false, QStringLiteral("hp-lp"), QStringLiteral("E12")}},
    {"series_with_tolerance", "Capacitors=E12 10%\r\n", {}},
};

class CascadeDamaged : public CascadeSettingsTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(CascadeDamaged, GivesTheDefaultOfEachDamagedEntryOnly)
{
    writeSettingsFile("[Edit]\r\nEdit1=1\r\n[Grafikon]\r\nGBW=5000000\r\n" + GetParam().lines);
    const settings::ResponseSettings loaded = settings::loadResponseSettings(settingsPath());
    EXPECT_EQ(loaded.cascade, GetParam().expected);
    EXPECT_EQ(loaded.gbwHz, 5e6);
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeDamaged, testing::ValuesIn(kDamagedCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace cascade_settings_test

namespace cascade_settings_test {

// The window writes back what it uses for every [Grafikon] entry it could not
// take as it stood: a limit for a number beyond one, the default for a damaged
// one, and for the resistor tolerance "none typed" (empty).
struct RewriteCase {
    const char *name, *key, *stored, *written;
};

const RewriteCase kRewriteCases[] = {
    {"resistor_tolerance_negative", "ResistorTolerance", "-10", "0"},
    {"resistor_tolerance_huge", "ResistorTolerance", "1e308", "50"},
    {"resistor_tolerance_over", "ResistorTolerance", "100", "50"},
    {"resistor_tolerance_nan", "ResistorTolerance", "NaN", ""},
    {"resistor_tolerance_letters", "ResistorTolerance", "five", ""},
    {"capacitor_tolerance_over", "CapacitorTolerance", "70", "50"},
    {"gbw_letters", "GBW", "fast", "3000000"},
    {"gbw_below", "GBW", "10", "1000"},
    {"open_loop_gain_over", "A0", "1e20", "1000000000000"},
    {"stages_over", "Stages", "9", "5"},
    {"ripple_over", "Ripple", "7", "3"},
    {"shape_unknown", "Shape", "elliptic", "butterworth"},
    {"series_unknown", "Series", "E7", "E24"},
    {"plot_unknown", "Plot", "bode", "gain"},
    {"tab_beyond", "Tab", "7", "0"},
    {"headroom_order_not_a_flag", "HeadroomOrder", "yes", "0"},
    {"form_unknown", "Form", "wide", "auto"},
    {"capacitors_unknown", "Capacitors", "E192", "E6"},
    {"opamp_unknown", "OpAmp", "NO-SUCH-AMP", ""},
};

class DamagedEntryRewritten : public ResponseFixture, public testing::WithParamInterface<RewriteCase> {};

TEST_P(DamagedEntryRewritten, AsTheValueInUse)
{
    const RewriteCase &c = GetParam();
    writeSettingsFile(QByteArray("[Grafikon]\r\n") + c.key + "=" + c.stored + "\r\n");
    open(componentsPage(9000, 11000, 1, 10, 10)).saveSettings();
    const zentavo::settings::IniFile file(zentavo::test::readFile(settingsPath()));
    EXPECT_EQ(file.value(u"Grafikon", QString::fromLatin1(c.key)), QString::fromLatin1(c.written));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedEntryRewritten, testing::ValuesIn(kRewriteCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace cascade_settings_test
