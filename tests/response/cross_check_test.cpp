// The window and zentavo-calc on the same designs: every figure both show
// is the same, to the digits the window writes it with. One stage typed or
// designed, cascades, with and without an op-amp that matters, compensation
// and the order for headroom.
#include "circuit/response.h"
#include "circuit/sensitivity.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/process.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figures_panel.h"
#include "ui/response/time_figures.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace cross_check_test {

namespace circuit = zentavo::circuit;
namespace settings = zentavo::settings;
using Json = nlohmann::json;

enum class Page { Frequency, Components, Cascade };

struct Design {
    const char *name;
    Page page;
    std::vector<double> fields;  // the page's: R1 R2 R3 C (kohm, nF), or FL FH GAIN C Q
    const char *series = "E24";
    double gbw = circuit::kDefaultGbw, a0 = circuit::kDefaultOpenLoopGain;
    bool compensate = false;
    int stages = 1;
    const char *shape = "butterworth";
    double ripple = 1;
    bool headroomOrder = false;
};

const Design kDesigns[] = {
    {"typed_textbook", Page::Frequency, {7.958, 0.080381, 31.831, 100}},
    {"typed_slow_opamp", Page::Frequency, {8.2, 0.082, 33, 100}, "E24", 1e5, 1e3},
    {"typed_wide", Page::Frequency, {75, 2.49, 150, 330}, "E24", 6.82e6},
    {"typed_opamp_moves_the_band", Page::Frequency, {0.00334234, 2.38045e-05, 0.236362, 88.21}, "E24", 6.82e6},
    {"typed_unbuyable", Page::Frequency, {10000.01, 0.080381, 31.831, 100}},
    {"designed_textbook", Page::Components, {950, 1050, -2, 100, 10}},
    {"designed_e96", Page::Components, {950, 1050, -2, 100, 10}, "E96"},
    {"designed_compensated", Page::Components, {9500, 10500, -1, 10, 10}, "E24", 3e6, 2e5, true},
    {"designed_compensated_e96", Page::Components, {900, 1100, 1, 10, 5}, "E96", 1e6, 2e5, true},
    {"designed_near_the_gain_limit", Page::Components, {100, 300, -1.4999999, 10, 0.8660254}},
    {"cascade_butterworth_2", Page::Cascade, {9000, 11000, 1, 10, 0}, "E24", 3e6, 2e5, false, 2},
    {"cascade_chebyshev_5", Page::Cascade, {900, 1100, 1, 10, 0}, "E24", 3e6, 2e5, false, 5, "chebyshev", 1},
    {"cascade_chebyshev_5_headroom",
     Page::Cascade,
     {900, 1100, 1, 10, 0},
     "E24",
     3e6,
     2e5,
     false,
     5,
     "chebyshev",
     1,
     true},
    {"cascade_badly_realised",
     Page::Cascade,
     {13603.3, 17106.3, 2.47, 10.5, 0},
     "E24",
     3e6,
     2e5,
     false,
     4,
     "chebyshev",
     0.1},
    {"cascade_bessel_e96", Page::Cascade, {500, 2000, 0.1, 10, 0}, "E96", 3e6, 2e5, false, 3, "bessel"},
    {"cascade_compensated", Page::Cascade, {9000, 11000, 1, 10, 0}, "E24", 1e6, 2e5, true, 3, "chebyshev", 0.5},
    {"cascade_slow_opamp_headroom",
     Page::Cascade,
     {800, 1250, 1, 10, 0},
     "E24",
     300e3,
     2e5,
     false,
     4,
     "butterworth",
     1,
     true},
    {"cascade_chebyshev_3db_e12_headroom",
     Page::Cascade,
     {900, 1100, 1, 10, 0},
     "E12",
     3e6,
     2e5,
     false,
     5,
     "chebyshev",
     3,
     true},
    {"cascade_low_gain_opamp", Page::Cascade, {900, 1100, 2, 10, 0}, "E24", 1e5, 1e4, false, 3},
    {"cascade_compensated_headroom",
     Page::Cascade,
     {9800, 10200, 1, 10, 0},
     "E24",
     3e6,
     2e5,
     true,
     2,
     "chebyshev",
     0.5,
     true},
};

// A value as a field or option text that reads back as it.
std::string number(double value)
{
    return circuit::shortestDecimal(value);
}

QString si(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

QString plain(double value)
{
    return QString::fromStdString(circuit::numberText(value));
}

// The number in a text the window wrote, whatever its minus sign, unit and words.
double readNumber(QString text)
{
    text.replace(u'−', u'-');
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("[-+]?[0-9]+(\\.[0-9]+)?")).match(text);
    EXPECT_TRUE(number.hasMatch()) << text.toStdString();
    return number.captured().toDouble();
}

// The window's text of a percent or dB with `decimals` decimals is `value` rounded.
void expectRounded(const QString &text, double value, int decimals, const std::string &what)
{
    EXPECT_NEAR(readNumber(text), value, 0.5000001 * std::pow(10.0, -decimals) + 1e-12 * std::abs(value))
        << what << ": " << text.toStdString();
}

class CrossCheck : public ResponseFixture, public testing::WithParamInterface<Design> {
protected:
    void SetUp() override
    {
        ResponseFixture::SetUp();
        const Design &d = GetParam();
        settings::ResponseSettings stored;
        stored.series = QLatin1String(d.series);
        stored.gbwHz = d.gbw;
        stored.openLoopGain = d.a0;
        stored.compensate = d.compensate;
        // The command line's cascade is the staggered one.
        stored.cascade = {d.stages, QLatin1String(d.shape), d.ripple, false, QStringLiteral("staggered")};
        settings::saveResponseSettings(settingsPath(), stored);
        const std::vector<double> &f = d.fields;
        open(d.page == Page::Frequency ? frequencyPage(f[0], f[1], f[2], f[3])
                                       : componentsPage(f[0], f[1], f[2], f[3], d.page == Page::Cascade ? 10 : f[4]));
        if (d.headroomOrder)
            child<QCheckBox>("HeadroomOrder")->setChecked(true);
        child<QTabWidget>("SideTabs")->setCurrentIndex(1);
        if (d.page == Page::Cascade) {
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return section()->analysis() && section()->analysis()->joint.has_value(); }, 120000));
        }
    }

    zentavo::response::CascadeSection *section() const
    {
        return m_window->findChild<zentavo::response::CascadeSection *>();
    }

    // zentavo-calc's JSON for `command` and its fields, with the design's op-amp.
    Json calc(std::vector<std::string> args) const
    {
        const Design &d = GetParam();
        args.insert(args.end(), {"--gbw", number(d.gbw), "--a0", number(d.a0), "--json"});
        QStringList arguments;
        for (const std::string &a : args)
            arguments << QString::fromStdString(a);
        const zentavo::test::Finished run = zentavo::test::runProgram(QStringLiteral(ZENTAVO_CALC), arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return Json::parse(run.out);
    }

    QString cell(const char *panel, const QString &name) const
    {
        return child<zentavo::response::FiguresPanel>(panel)->cellText(name);
    }

    QString label(const QString &name) const
    {
        const auto *found = m_window->findChild<QLabel *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found ? found->text() : QString();
    }

    // The page-unit fields of the built parts: R in kohm, C in nF.
    std::vector<std::string> builtFields(const Json &parts) const
    {
        return {number(parts.at("r1").get<double>() / 1e3), number(parts.at("r2").get<double>() / 1e3),
                number(parts.at("r3").get<double>() / 1e3), number(parts.at("c").get<double>() * 1e9)};
    }

    void expectTimeAndSensitivities(const Json &json, const std::vector<std::string> &columns) const;
    void expectNoise(const Json &noise) const;
    void expectStage(const Json &json) const;
    void expectCascade(const Json &json) const;
};

// The second tab: time figures as the same SI texts; each sensitivity to the
// window's three decimals, marked where the command line marks it.
void CrossCheck::expectTimeAndSensitivities(const Json &json, const std::vector<std::string> &columns) const
{
    const Json &time = json.at("time");
    EXPECT_EQ(cell("TimeFigures", "time.settle/1"), si(time.at("settle_s"), "s"));
    EXPECT_EQ(cell("TimeFigures", "time.burst/1"), si(time.at("burst_rise_s"), "s"));
    EXPECT_EQ(cell("TimeFigures", "time.delay/1"), si(time.at("group_delay_s"), "s"));
    EXPECT_EQ(cell("TimeFigures", "time.variation/1"), si(time.at("group_delay_variation_s"), "s"));
    const Json &sensitivity = json.at("sensitivity");
    const std::vector<Json> stages =
        sensitivity.is_array() ? sensitivity.get<std::vector<Json>>() : std::vector<Json>{sensitivity};
    const char *parts[] = {"r1", "r2", "r3", "c1", "c2"};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::vector<double> column;
        for (const Json &stage : stages)
            for (const char *part : parts)
                column.push_back(stage.at(part).at(columns[c]).get<double>());
        const std::vector<bool> marks = circuit::largestShown(column, 3);
        std::size_t i = 0;
        for (std::size_t s = 0; s < stages.size(); ++s)
            for (const char *part : parts) {
                const QString key =
                    (sensitivity.is_array() ? QStringLiteral("sens.%1.").arg(s + 1) : QStringLiteral("sens."))
                    + QLatin1String(part) + QStringLiteral("/%1").arg(c + 1);
                const QString text = cell("Sensitivities", key);
                expectRounded(text, column[i], 3, key.toStdString());
                EXPECT_EQ(text.endsWith(QString::fromUtf16(zentavo::response::kLargestMark)), bool(marks[i]))
                    << key.toStdString() << ": " << text.toStdString();
                ++i;
            }
    }
}

void CrossCheck::expectNoise(const Json &noise) const
{
    EXPECT_EQ(cell("NoiseFigures", "noise.band/1"), si(noise.at("band").at("rms"), "V") + QStringLiteral(" rms"));
    EXPECT_EQ(cell("NoiseFigures", "noise.wideband/1"),
              si(noise.at("wideband").at("rms"), "V") + QStringLiteral(" rms"));
    expectRounded(cell("NoiseFigures", "noise.snr/1"), noise.at("snr_db"), 3, "snr");
}

// One stage: its parts, its figures ideal and with the op-amp, errors,
// tolerance, the GBW it needs, time, sensitivities and noise.
void CrossCheck::expectStage(const Json &json) const
{
    const bool designed = json.contains("ideal");
    const int built = designed ? 2 : 1;
    const char *parts[] = {"r1", "r2", "r3"};
    for (const char *part : parts) {
        EXPECT_EQ(cell("FigureGrid", QStringLiteral("%1/%2").arg(QLatin1String(part)).arg(built)),
                  si(json.at("parts").at(part), "ohm"))
            << part;
        if (designed) {
            EXPECT_EQ(cell("FigureGrid", QStringLiteral("%1/1").arg(QLatin1String(part))),
                      si(json.at("ideal").at(part), "ohm"))
                << part;
        }
    }
    EXPECT_EQ(cell("FigureGrid", QStringLiteral("c/%1").arg(built)), si(json.at("parts").at("c"), "F"));
    struct Figure {
        const char *key;
        bool hertz;
    };
    const int realised = designed ? 2 : 1, opamp = designed ? 4 : 2;
    for (const Figure &f : {Figure{"f0", true}, Figure{"b", true}, Figure{"g", false}, Figure{"q", false}}) {
        const auto text = [&](const Json &value) { return f.hertz ? si(value, "Hz") : plain(value); };
        const QString key = QLatin1String(f.key);
        EXPECT_EQ(cell("FigureGrid", key + QStringLiteral("/%1").arg(realised)), text(json.at("realised").at(f.key)))
            << f.key;
        EXPECT_EQ(cell("FigureGrid", key + QStringLiteral("/%1").arg(opamp)), text(json.at("opamp").at(f.key)))
            << f.key;
        if (designed) {
            EXPECT_EQ(cell("FigureGrid", key + QStringLiteral("/1")), text(json.at("target").at(f.key))) << f.key;
            expectRounded(cell("FigureGrid", key + QStringLiteral("/3")), json.at("error_percent").at(f.key), 2, f.key);
        }
    }
    for (const char *f : {"f0", "q", "g"})
        for (const auto &[column, name] : {std::pair{1, "worst_case_percent"}, std::pair{2, "spread_percent"}}) {
            const QStringList ends =
                cell("FigureGrid", QStringLiteral("worst.%1/%2").arg(QLatin1String(f)).arg(column)).split(u'…');
            ASSERT_EQ(ends.size(), 2);
            expectRounded(ends[0], json.at(name).at(f)[0], 2, name);
            expectRounded(ends[1], json.at(name).at(f)[1], 2, name);
        }
    const QString need = child<QLabel>("GbwNeeded")->text();
    if (json.at("opamp").at("gbw_needed").is_null())
        EXPECT_FALSE(need.contains(QStringLiteral("Szükséges GBW"))) << need.toStdString();
    else
        EXPECT_TRUE(need.endsWith(si(json.at("opamp").at("gbw_needed"), "Hz"))) << need.toStdString();
    expectTimeAndSensitivities(json, {"f0", "q", "g"});
}

// A cascade: each stage's row, the whole's figures, spread and GBW, time,
// sensitivities and noise.
void CrossCheck::expectCascade(const Json &json) const
{
    const auto *table = child<QTableWidget>("CascadeStages");
    const Json &stages = json.at("stage");
    ASSERT_EQ(table->rowCount(), int(stages.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const Json &s = stages[std::size_t(row)];
        const auto text = [&](int column) { return table->item(row, column)->text(); };
        EXPECT_EQ(text(0), si(s.at("f0"), "Hz")) << row;
        EXPECT_EQ(text(1), plain(s.at("q"))) << row;
        EXPECT_EQ(text(2), plain(s.at("g"))) << row;
        EXPECT_EQ(text(3), si(s.at("parts").at("r1"), "ohm")) << row;
        EXPECT_EQ(text(4), si(s.at("parts").at("r2"), "ohm")) << row;
        EXPECT_EQ(text(5), si(s.at("parts").at("r3"), "ohm")) << row;
        const Json &error = s.at("error_percent");
        expectRounded(text(6), error.at("f0"), 3, "f0 error");
        expectRounded(text(7), error.at("q"), 3, "Q error");
        expectRounded(text(8), error.at("g"), 3, "gain error");
        EXPECT_EQ(text(9), si(s.at("ideal").at("r1"), "ohm")) << row;
        EXPECT_EQ(text(11), si(s.at("ideal").at("r3"), "ohm")) << row;
        EXPECT_EQ(text(12),
                  plain(s.at("node_peak").at("gain")) + QStringLiteral(" @ ") + si(s.at("node_peak").at("f"), "Hz"))
            << row;
        expectRounded(text(13), s.at("node_peak").at("headroom_db"), 1, "headroom");
    }
    struct Whole {
        const char *key, *json;
    };
    for (const Whole &w : {Whole{"fl", "fl"}, Whole{"fh", "fh"}, Whole{"b", "b"}}) {
        EXPECT_EQ(label(QStringLiteral("%1/1").arg(QLatin1String(w.key))), si(json.at("target").at(w.json), "Hz"));
        EXPECT_EQ(label(QStringLiteral("%1/2").arg(QLatin1String(w.key))), si(json.at("realised").at(w.json), "Hz"));
        EXPECT_EQ(label(QStringLiteral("%1/4").arg(QLatin1String(w.key))), si(json.at("opamp").at(w.json), "Hz"));
        expectRounded(label(QStringLiteral("%1/3").arg(QLatin1String(w.key))), json.at("error_percent").at(w.json), 2,
                      w.key);
    }
    EXPECT_EQ(label(QStringLiteral("g/2")), plain(json.at("realised").at("g")));
    EXPECT_EQ(label(QStringLiteral("g/4")), plain(json.at("opamp").at("g")));
    expectRounded(label(QStringLiteral("g/3")), json.at("error_percent").at("g"), 2, "g");
    expectRounded(label(QStringLiteral("ripple/2")), json.at("realised").at("ripple_db"), 3, "ripple");
    expectRounded(label(QStringLiteral("ripple/4")), json.at("opamp").at("ripple_db"), 3, "ripple");
    for (const char *f : {"fl", "fh", "g"}) {
        const QStringList ends = label(QStringLiteral("spread.%1/1").arg(QLatin1String(f))).split(u'…');
        ASSERT_EQ(ends.size(), 2);
        expectRounded(ends[0], json.at("spread_percent").at(f)[0], 2, f);
        expectRounded(ends[1], json.at("spread_percent").at(f)[1], 2, f);
    }
    const QString need = label(QStringLiteral("GbwNeeded"));
    if (json.at("opamp").at("gbw_needed").is_null())
        EXPECT_FALSE(need.contains(QStringLiteral("Szükséges GBW:"))) << need.toStdString();
    else
        EXPECT_TRUE(need.endsWith(si(json.at("opamp").at("gbw_needed"), "Hz"))) << need.toStdString();
    expectTimeAndSensitivities(json, {"fl", "fh", "g"});
    expectNoise(json.at("noise"));
}

TEST_P(CrossCheck, TheWindowShowsWhatTheCommandLineWrites)
{
    const Design &d = GetParam();
    const std::vector<double> &f = d.fields;
    if (d.page == Page::Frequency) {
        const std::vector<std::string> fields{number(f[0]), number(f[1]), number(f[2]), number(f[3])};
        std::vector<std::string> check{"check"};
        check.insert(check.end(), fields.begin(), fields.end());
        expectStage(calc(check));
        std::vector<std::string> noise{"noise"};
        noise.insert(noise.end(), fields.begin(), fields.end());
        expectNoise(calc(noise));
        return;
    }
    if (d.page == Page::Components) {
        std::vector<std::string> parts{"parts", d.series};
        for (double v : f)
            parts.push_back(number(v));
        if (d.compensate)
            parts.push_back("--compensate");
        const Json json = calc(parts);
        expectStage(json);
        std::vector<std::string> noise{"noise"};
        for (const std::string &field : builtFields(json.at("parts")))
            noise.push_back(field);
        expectNoise(calc(noise));
        return;
    }
    const std::string shape =
        std::string(d.shape) + (std::string(d.shape) == "chebyshev" ? ":" + number(d.ripple) : std::string());
    std::vector<std::string> cascade{"cascade",    shape,        std::to_string(d.stages),
                                     number(f[0]), number(f[1]), number(f[2]),
                                     number(f[3]), "--series",   d.series};
    // The window's cascade is staggered band-pass stages, whatever the band.
    cascade.insert(cascade.end(), {"--topology", "staggered"});
    if (d.compensate)
        cascade.push_back("--compensate");
    if (d.headroomOrder)
        cascade.insert(cascade.end(), {"--order", "best"});
    expectCascade(calc(cascade));
}

INSTANTIATE_TEST_SUITE_P(Designs, CrossCheck, testing::ValuesIn(kDesigns),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace cross_check_test
