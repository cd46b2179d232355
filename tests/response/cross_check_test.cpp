// The window and zentavo-calc on the same designs: every row of the table of
// figures both show has the same caption and the same text in the window,
// the command line's text and its JSON. One stage typed or designed,
// cascades, with and without an op-amp that matters, compensation and the
// order for headroom.
#include "circuit/figure_table.h"
#include "circuit/response.h"
#include "circuit/sensitivity.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/process.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figures.h"
#include "ui/response/figures_panel.h"
#include "ui/response/time_figures.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <nlohmann/json.hpp>

#include <map>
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

QString latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// A row's caption as both write it in the source language.
QString captionOf(const circuit::FigureRow &row)
{
    return QString::fromUtf8(row.caption);
}

// The figure in the JSON the way the row writes it.
QString jsonText(const circuit::FigureRow &row, const Json &value)
{
    return zentavo::response::rowText(row, value.get<double>());
}

// zentavo-calc's text as "caption: text" lines by heading: "" for those
// before the first heading, then "1. fokozat", ..., "Az egész". A line of
// its own that ends in a full stop is a sentence, not a heading.
using TextLines = std::map<QString, QString>;

std::map<QString, TextLines> textBlocks(const QString &text)
{
    std::map<QString, TextLines> blocks;
    QString heading;
    for (const QString &line : text.split(u'\n')) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon < 0 && !line.isEmpty() && !line.startsWith(u' ') && !line.endsWith(u'.'))
            heading = line;
        else if (colon >= 0)
            blocks[heading].try_emplace(line.left(colon).trimmed(), line.mid(colon + 2));
    }
    return blocks;
}

QString lineOf(const TextLines &lines, const QString &caption)
{
    const auto found = lines.find(caption);
    EXPECT_NE(found, lines.end()) << "no line " << caption.toStdString();
    return found == lines.end() ? QString() : found->second;
}

// "10.14 kHz (+1.529 %)": the figure and its error.
struct Figure {
    QString text, error;
};

Figure figureOf(const QString &line)
{
    const qsizetype open = line.lastIndexOf(QStringLiteral(" ("));
    if (open < 0 || !line.endsWith(u')'))
        return {line, {}};
    return {line.left(open), line.mid(open + 2).chopped(1)};
}

// A range as the window writes it, its unit once, and as the command line
// does, after each end: the same ends.
QString bothEnds(QString range, const circuit::FigureRow &row)
{
    return range.replace(QStringLiteral(" … "), u' ' + QString::fromUtf8(row.unit) + QStringLiteral(" … "));
}

const QString kTarget = QStringLiteral(" (cél)"), kWithOpAmp = QStringLiteral(" a műveleti erősítővel"),
              kWorstCase = QStringLiteral(" a legrosszabb esetben"), kSpread = QStringLiteral(" szórása (99 %)");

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

    // zentavo-calc's output for `command` and its fields, with the design's op-amp.
    QString run(std::vector<std::string> args) const
    {
        const Design &d = GetParam();
        args.insert(args.end(), {"--gbw", number(d.gbw), "--a0", number(d.a0)});
        QStringList arguments;
        for (const std::string &a : args)
            arguments << QString::fromStdString(a);
        const zentavo::test::Finished run = zentavo::test::runProgram(QStringLiteral(ZENTAVO_CALC), arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return QString::fromStdString(run.out);
    }

    // The same as JSON.
    Json calc(std::vector<std::string> args) const
    {
        args.push_back("--json");
        return Json::parse(run(std::move(args)).toStdString());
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

    void expectTimeAndSensitivities(const Json &json, const TextLines &lines,
                                    const std::vector<std::string> &columns) const;
    void expectNoise(const Json &noise, const TextLines &lines) const;
    void expectNeeded(const QString &need, const TextLines &lines) const;
    void expectStage(const Json &json, const QString &text) const;
    void expectCascade(const Json &json, const QString &text) const;
};

// The second tab: each time figure's caption and text; each sensitivity as
// the row writes it, marked where the command line marks it.
void CrossCheck::expectTimeAndSensitivities(const Json &json, const TextLines &lines,
                                            const std::vector<std::string> &columns) const
{
    const Json &time = json.at("time");
    for (const circuit::FigureOf<circuit::TimeFigures> &figure : circuit::kTimeFigures) {
        const QString key = latin(figure.row.key);
        EXPECT_EQ(cell("TimeFigures", key + QStringLiteral("/0")), captionOf(figure.row)) << key.toStdString();
        const QString text = cell("TimeFigures", key + QStringLiteral("/1"));
        EXPECT_EQ(text, lineOf(lines, captionOf(figure.row))) << key.toStdString();
        EXPECT_EQ(text, jsonText(figure.row, time.at(std::string(figure.row.jsonKey)))) << key.toStdString();
    }
    const Json &sensitivity = json.at("sensitivity");
    const std::vector<Json> stages =
        sensitivity.is_array() ? sensitivity.get<std::vector<Json>>() : std::vector<Json>{sensitivity};
    const char *parts[] = {"r1", "r2", "r3", "c1", "c2"};
    const QString mark = QString::fromUtf16(zentavo::response::kLargestMark);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::vector<double> column;
        for (const Json &stage : stages)
            for (const char *part : parts)
                column.push_back(stage.at(part).at(columns[c]).get<double>());
        const std::vector<bool> marks = circuit::largestShown(column, circuit::kSensitivity.precision);
        std::size_t i = 0;
        for (std::size_t s = 0; s < stages.size(); ++s)
            for (const char *part : parts) {
                const QString key =
                    (sensitivity.is_array() ? QStringLiteral("sens.%1.").arg(s + 1) : QStringLiteral("sens."))
                    + QLatin1String(part) + QStringLiteral("/%1").arg(c + 1);
                QString text = cell("Sensitivities", key);
                EXPECT_EQ(text.endsWith(mark), bool(marks[i])) << key.toStdString() << ": " << text.toStdString();
                text.remove(mark).replace(u'−', u'-');
                EXPECT_EQ(text, zentavo::response::rowText(circuit::kSensitivity, column[i])) << key.toStdString();
                ++i;
            }
    }
}

// Each noise figure as the command line's line and its JSON give it.
void CrossCheck::expectNoise(const Json &noise, const TextLines &lines) const
{
    for (const circuit::FigureOf<circuit::NoiseFigures> &figure : circuit::kNoiseFigures) {
        const QString key = latin(figure.row.key);
        EXPECT_EQ(cell("NoiseFigures", key + QStringLiteral("/0")), captionOf(figure.row)) << key.toStdString();
        const QString text = cell("NoiseFigures", key + QStringLiteral("/1"));
        const Json &value = noise.at(std::string(figure.row.jsonKey));
        EXPECT_EQ(text, jsonText(figure.row, value.is_object() ? value.at("rms") : value)) << key.toStdString();
        // A cascade's text leaves the wideband noise to its JSON.
        if (lines.contains(captionOf(figure.row)) || key != "noise.wideband") {
            EXPECT_EQ(text, figureOf(lineOf(lines, captionOf(figure.row))).text) << key.toStdString();
        }
    }
}

// The GBW needed as the command line's line; or the open-loop gain when no GBW is enough.
void CrossCheck::expectNeeded(const QString &need, const TextLines &lines) const
{
    const QString gbw = captionOf(circuit::kGbwNeeded), a0 = captionOf(circuit::kA0Needed);
    if (lines.contains(gbw)) {
        EXPECT_EQ(need, gbw + QStringLiteral(": ") + lines.at(gbw));
    } else {
        EXPECT_FALSE(need.contains(gbw)) << need.toStdString();
    }
    if (lines.contains(a0)) {
        EXPECT_TRUE(need.contains(lines.at(a0))) << need.toStdString();
    }
}

// One stage: its parts, and every row of its figures and tolerance, the GBW
// it needs, time, sensitivities: each with the command line's caption and text.
void CrossCheck::expectStage(const Json &json, const QString &text) const
{
    const TextLines lines = textBlocks(text)[QString()];
    const bool designed = json.contains("ideal"), compensated = json.contains("compensated");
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
    const int realised = designed ? 2 : 1, opamp = designed ? 4 : 2;
    for (const circuit::FigureOf<circuit::Figures> &figure : circuit::kFilterFigures) {
        const QString key = latin(figure.row.key), caption = captionOf(figure.row);
        const std::string jsonKey(figure.row.jsonKey);
        const auto at = [&](int column) { return cell("FigureGrid", key + QStringLiteral("/%1").arg(column)); };
        EXPECT_EQ(at(0), caption);
        const Figure line = figureOf(lineOf(lines, caption)), withOpAmp = figureOf(lineOf(lines, caption + kWithOpAmp));
        EXPECT_EQ(at(realised), line.text) << jsonKey;
        EXPECT_EQ(at(realised), jsonText(figure.row, json.at("realised").at(jsonKey))) << jsonKey;
        EXPECT_EQ(at(opamp), withOpAmp.text) << jsonKey;
        EXPECT_EQ(at(opamp), jsonText(figure.row, json.at("opamp").at(jsonKey))) << jsonKey;
        if (designed) {
            EXPECT_EQ(at(1), lineOf(lines, caption + kTarget)) << jsonKey;
            EXPECT_EQ(at(1), jsonText(figure.row, json.at("target").at(jsonKey))) << jsonKey;
            // Compensated parts meet the target with the op-amp: their errors are that line's.
            EXPECT_EQ(at(3), (compensated ? withOpAmp : line).error) << jsonKey;
            EXPECT_EQ(at(3), jsonText(circuit::kErrorPercent,
                                      json.at(std::string(circuit::kErrorPercent.jsonKey)).at(jsonKey)))
                << jsonKey;
        }
    }
    for (const circuit::FigureOf<circuit::Deviations, circuit::Range> &figure : circuit::kDeviationFigures) {
        const QString key = latin(figure.row.key), caption = captionOf(figure.row);
        const auto at = [&](int column) { return cell("FigureGrid", key + QStringLiteral("/%1").arg(column)); };
        EXPECT_EQ(at(0), caption);
        EXPECT_EQ(bothEnds(at(1), figure.row), lineOf(lines, caption + kWorstCase)) << key.toStdString();
        EXPECT_EQ(bothEnds(at(2), figure.row), lineOf(lines, caption + kSpread)) << key.toStdString();
        const Json &worst = json.at("worst_case_percent").at(std::string(figure.row.jsonKey));
        EXPECT_EQ(at(1), zentavo::response::rangeText(figure.row, {worst[0], worst[1]})) << key.toStdString();
    }
    expectNeeded(child<QLabel>("GbwNeeded")->text(), lines);
    expectTimeAndSensitivities(json, lines, {"f0", "q", "g"});
}

// A cascade: each stage's row, every row of the whole's figures and spread,
// the GBW, time, sensitivities and noise: each with the command line's
// caption and text.
void CrossCheck::expectCascade(const Json &json, const QString &text) const
{
    const std::map<QString, TextLines> blocks = textBlocks(text);
    const auto *table = child<QTableWidget>("CascadeStages");
    const Json &stages = json.at("stage");
    ASSERT_EQ(table->rowCount(), int(stages.size()));
    const std::vector<circuit::FigureOf<circuit::Figures>> stageFigures =
        circuit::stageFigures(circuit::SectionKind::MfbBandPass);
    // The table's short headers carry the captions as their tips.
    const auto header = [&](int column) { return table->horizontalHeaderItem(column)->toolTip(); };
    for (std::size_t i = 0; i < stageFigures.size(); ++i)
        EXPECT_EQ(header(int(i)), captionOf(stageFigures[i].row));
    EXPECT_EQ(header(12), captionOf(circuit::kNodePeak.row));
    EXPECT_EQ(header(13), captionOf(circuit::kNodeHeadroom.row));
    for (int row = 0; row < table->rowCount(); ++row) {
        const Json &s = stages[std::size_t(row)];
        const TextLines &lines = blocks.at(QStringLiteral("%1. fokozat").arg(row + 1));
        const auto at = [&](int column) { return table->item(row, column)->text(); };
        for (std::size_t i = 0; i < stageFigures.size(); ++i) {
            const circuit::FigureRow &figure = stageFigures[i].row;
            const std::string jsonKey(figure.jsonKey);
            EXPECT_EQ(at(int(i)), lineOf(lines, captionOf(figure) + kTarget)) << row << jsonKey;
            EXPECT_EQ(at(6 + int(i)), figureOf(lineOf(lines, captionOf(figure))).error) << row << jsonKey;
            EXPECT_EQ(at(6 + int(i)), jsonText(circuit::kErrorPercent, s.at("error_percent").at(jsonKey)))
                << row << jsonKey;
        }
        EXPECT_EQ(at(3), si(s.at("parts").at("r1"), "ohm")) << row;
        EXPECT_EQ(at(4), si(s.at("parts").at("r2"), "ohm")) << row;
        EXPECT_EQ(at(5), si(s.at("parts").at("r3"), "ohm")) << row;
        EXPECT_EQ(at(9), si(s.at("ideal").at("r1"), "ohm")) << row;
        EXPECT_EQ(at(11), si(s.at("ideal").at("r3"), "ohm")) << row;
        EXPECT_EQ(at(12), lineOf(lines, captionOf(circuit::kNodePeak.row))) << row;
        // The window marks a node that clips before the output.
        EXPECT_EQ(at(13).remove(QStringLiteral(" ▲")), lineOf(lines, captionOf(circuit::kNodeHeadroom.row))) << row;
        EXPECT_EQ(
            at(13).remove(QStringLiteral(" ▲")),
            jsonText(circuit::kNodeHeadroom.row, s.at("node_peak").at(std::string(circuit::kNodeHeadroom.row.jsonKey))))
            << row;
    }
    const TextLines &whole = blocks.at(QStringLiteral("Az egész"));
    const bool compensated = json.contains("compensated");
    for (const circuit::FigureOf<circuit::CascadeFigures> &figure : circuit::kBandFigures) {
        const QString key = latin(figure.row.key), caption = captionOf(figure.row);
        if (key == "fm")
            continue;  // the window leaves the centre out
        const std::string jsonKey(figure.row.jsonKey);
        const auto at = [&](int column) { return label(key + QStringLiteral("/%1").arg(column)); };
        EXPECT_EQ(at(0), caption);
        const Figure line = figureOf(lineOf(whole, caption)), withOpAmp = figureOf(lineOf(whole, caption + kWithOpAmp));
        EXPECT_EQ(at(1), lineOf(whole, caption + kTarget)) << jsonKey;
        EXPECT_EQ(at(1), jsonText(figure.row, json.at("target").at(jsonKey))) << jsonKey;
        EXPECT_EQ(at(2), line.text) << jsonKey;
        EXPECT_EQ(at(2), jsonText(figure.row, json.at("realised").at(jsonKey))) << jsonKey;
        EXPECT_EQ(at(4), withOpAmp.text) << jsonKey;
        EXPECT_EQ(at(4), jsonText(figure.row, json.at("opamp").at(jsonKey))) << jsonKey;
        // An edge's error is a share of the bandwidth, and the window says so.
        const QString error = (compensated ? withOpAmp : line).error;
        EXPECT_EQ(at(3), key == "fl" || key == "fh" ? QStringLiteral("a B %1-a").arg(error) : error) << jsonKey;
        EXPECT_TRUE(at(3).contains(jsonText(circuit::kErrorPercent, json.at("error_percent").at(jsonKey)))) << jsonKey;
    }
    const circuit::FigureRow &ripple = circuit::kRippleFigure.row;
    EXPECT_EQ(label(QStringLiteral("ripple/0")), captionOf(ripple));
    EXPECT_EQ(label(QStringLiteral("ripple/2")), lineOf(whole, captionOf(ripple)));
    EXPECT_EQ(label(QStringLiteral("ripple/4")), lineOf(whole, captionOf(ripple) + kWithOpAmp));
    EXPECT_EQ(label(QStringLiteral("ripple/2")), jsonText(ripple, json.at("realised").at(std::string(ripple.jsonKey))));
    for (const circuit::FigureOf<circuit::CascadeDeviations, circuit::Range> &figure : circuit::kSpreadFigures) {
        const QString key = latin(figure.row.key), caption = captionOf(figure.row);
        EXPECT_EQ(label(key + QStringLiteral("/0")), caption);
        EXPECT_EQ(bothEnds(label(key + QStringLiteral("/1")), figure.row), lineOf(whole, caption + kSpread))
            << key.toStdString();
        const Json &spread = json.at("spread_percent").at(std::string(figure.row.jsonKey));
        EXPECT_EQ(label(key + QStringLiteral("/1")), zentavo::response::rangeText(figure.row, {spread[0], spread[1]}))
            << key.toStdString();
    }
    expectNeeded(label(QStringLiteral("GbwNeeded")), whole);
    expectTimeAndSensitivities(json, whole, {"fl", "fh", "g"});
    expectNoise(json.at("noise"), whole);
}

TEST_P(CrossCheck, TheWindowShowsWhatTheCommandLineWrites)
{
    const Design &d = GetParam();
    const std::vector<double> &f = d.fields;
    if (d.page == Page::Frequency) {
        const std::vector<std::string> fields{number(f[0]), number(f[1]), number(f[2]), number(f[3])};
        std::vector<std::string> check{"check"};
        check.insert(check.end(), fields.begin(), fields.end());
        expectStage(calc(check), run(check));
        std::vector<std::string> noise{"noise"};
        noise.insert(noise.end(), fields.begin(), fields.end());
        expectNoise(calc(noise), textBlocks(run(noise))[QString()]);
        return;
    }
    if (d.page == Page::Components) {
        std::vector<std::string> parts{"parts", d.series};
        for (double v : f)
            parts.push_back(number(v));
        if (d.compensate)
            parts.push_back("--compensate");
        const Json json = calc(parts);
        expectStage(json, run(parts));
        std::vector<std::string> noise{"noise"};
        for (const std::string &field : builtFields(json.at("parts")))
            noise.push_back(field);
        expectNoise(calc(noise), textBlocks(run(noise))[QString()]);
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
    expectCascade(calc(cascade), run(cascade));
}

INSTANTIATE_TEST_SUITE_P(Designs, CrossCheck, testing::ValuesIn(kDesigns),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace cross_check_test
