// The cascade's form and capacitor series in the window: each choice drives
// the one analysis (against the engine's own design for the same request),
// the stage rows name each section's kind and parts, a refusal says why; and
// the op-amp chooser fills in, gives way to typing and is kept by name.
#include "circuit/cascade.h"
#include "circuit/hp_lp.h"
#include "circuit/opamp_catalogue.h"
#include "circuit/units.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/cascade_section.h"
#include "ui/response/number_box.h"
#include "ui/response/opamp_chooser.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace circuit = zentavo::circuit;
namespace settings = zentavo::settings;
using circuit::SectionKind;
using circuit::Topology;
using zentavo::response::CascadeSection;
using zentavo::response::OpAmpChooser;
using zentavo::response::Window;

namespace wide_band_test {

QString number(double value)
{
    return QString::fromStdString(circuit::numberText(value));
}

class WideBandTest : public ResponseFixture {
protected:
    Window &openWith(const zentavo::ui::PageValues &page, const settings::ResponseSettings &start)
    {
        settings::saveResponseSettings(settingsPath(), start);
        return open(page);
    }
    const CascadeSection *section() const { return m_window->findChild<CascadeSection *>(); }
    bool waitForJointChoice() const
    {
        return QTest::qWaitFor([this] { return section()->analysis() && section()->analysis()->joint; }, 60000);
    }
    QString problem() const { return child<QLabel>("Problem")->text(); }
};

settings::ResponseSettings cascadeOf(int stages, const char *shape, const char *form, const char *capacitors = "E6")
{
    settings::ResponseSettings value;
    value.cascade = {stages, QLatin1String(shape), 1, false, QLatin1String(form), QLatin1String(capacitors)};
    return value;
}

struct Band {
    double fl, fh, gain, cNf;
};

struct Choices {
    int stages;
    const char *shape, *form, *capacitors;
};

struct FormCase {
    const char *name;
    Band band;
    Choices choices;
    Topology expected;               // the form the engine is asked for
    std::vector<SectionKind> kinds;  // signal order
    // The rows' first cells; none for the band-pass table.
    std::vector<const char *> kindCaptions;
};

const std::vector<SectionKind> kTwoSides{SectionKind::MfbHighPass, SectionKind::MfbLowPass};
const std::vector<const char *> kTwoSidesCaptions{"MFB felüláteresztő", "MFB aluláteresztő"};
// An odd order: each side a first-order stage and an MFB one.
const std::vector<SectionKind> kFourSides{SectionKind::FirstOrderHighPass, SectionKind::MfbHighPass,
                                          SectionKind::FirstOrderLowPass, SectionKind::MfbLowPass};
const std::vector<const char *> kFourSidesCaptions{"elsőrendű felüláteresztő", "MFB felüláteresztő",
                                                   "elsőrendű aluláteresztő", "MFB aluláteresztő"};

const FormCase kFormCases[] = {
    {"voice_band_auto",
     {300, 3400, 1, 4.7},
     {2, "butterworth", "auto", "E6"},
     Topology::HighPassLowPass,
     kTwoSides,
     kTwoSidesCaptions},
    {"voice_band_auto_three",
     {300, 3400, 1, 10},
     {3, "butterworth", "auto", "E6"},
     Topology::HighPassLowPass,
     kFourSides,
     kFourSidesCaptions},
    {"voice_band_e24_capacitors",
     {300, 3400, 1, 10},
     {2, "chebyshev", "hp-lp", "E24"},
     Topology::HighPassLowPass,
     kTwoSides,
     kTwoSidesCaptions},
    // Staggered reaches a voice band's gain of 0.27 at most.
    {"voice_band_staggered",
     {300, 3400, 0.2, 10},
     {2, "butterworth", "staggered", "E6"},
     Topology::Staggered,
     std::vector(2, SectionKind::MfbBandPass),
     {}},
    {"narrow_band_auto",
     {9000, 11000, 1, 10},
     {3, "butterworth", "auto", "E6"},
     Topology::Staggered,
     std::vector(3, SectionKind::MfbBandPass),
     {}},
    // An octave exactly is not wider than one: staggered.
    {"octave_auto",
     {1000, 2000, 1, 10},
     {2, "bessel", "auto", "E6"},
     Topology::Staggered,
     std::vector(2, SectionKind::MfbBandPass),
     {}},
    // Staggered stages cannot reach this gain (103 at most); the hp-lp form can.
    {"high_gain_auto",
     {1000, 1900, 1000, 10},
     {3, "butterworth", "auto", "E6"},
     Topology::HighPassLowPass,
     kFourSides,
     kFourSidesCaptions},
    // Wider than an octave, but narrower than two Butterworth pairs reach (2.41): staggered.
    {"just_over_an_octave_auto",
     {1000, 2200, 1, 10},
     {2, "butterworth", "auto", "E6"},
     Topology::Staggered,
     std::vector(2, SectionKind::MfbBandPass),
     {}},
};

class FormDrivesTheAnalysis : public WideBandTest, public testing::WithParamInterface<FormCase> {};

TEST_P(FormDrivesTheAnalysis, ShowsTheEnginesDesignForThatForm)
{
    const FormCase &c = GetParam();
    const Band &b = c.band;
    const Choices &k = c.choices;
    openWith(componentsPage(b.fl, b.fh, b.gain, b.cNf, 10), cascadeOf(k.stages, k.shape, k.form, k.capacitors));
    ASSERT_EQ(problem(), QString());
    ASSERT_TRUE(waitForJointChoice());
    const circuit::CascadeDesign &shown = section()->analysis()->design();
    const QLatin1String shape(k.shape);
    const circuit::Prototype prototype{shape == u"chebyshev" ? circuit::Family::Chebyshev
                                       : shape == u"bessel"  ? circuit::Family::Bessel
                                                             : circuit::Family::Butterworth,
                                       k.stages, 1};
    // The page's fields as it read them: the design's edges and C.
    const circuit::CascadeRequest &asked = shown.request;
    EXPECT_NEAR(asked.fl, b.fl, 1e-9 * b.fl);
    EXPECT_NEAR(asked.fh, b.fh, 1e-9 * b.fh);
    EXPECT_NEAR(asked.c, b.cNf * 1e-9, 1e-18 * b.cNf);
    EXPECT_EQ(asked.topology, c.expected);
    EXPECT_EQ(asked.capacitors, circuit::seriesFromName(k.capacitors));
    const circuit::CascadeDesign reference =
        circuit::designCascade({prototype, asked.fl, asked.fh, asked.gain, asked.c, c.expected, asked.capacitors});
    ASSERT_TRUE(reference.exists());
    EXPECT_EQ(shown.parts, reference.parts);
    std::vector<SectionKind> kinds;
    for (const circuit::StageResult &s : section()->analysis()->figures.stages)
        kinds.push_back(s.parts.kind);
    EXPECT_EQ(kinds, c.kinds);

    // The rows: each section's kind, then its parts by the kind's names.
    auto *table = child<QTableWidget>("CascadeStages");
    ASSERT_EQ(table->rowCount(), int(c.kinds.size()));
    if (c.kindCaptions.empty()) {
        EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QStringLiteral("R1 (E24)"));
        EXPECT_EQ(table->columnCount(), 14);
        return;
    }
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("Alkatrészek (R: E24, C: %1)").arg(k.capacitors));
    for (int row = 0; row < table->rowCount(); ++row) {
        EXPECT_EQ(table->item(row, 0)->text(), QString::fromUtf8(c.kindCaptions[std::size_t(row)]));
        const circuit::Section &parts = section()->analysis()->figures.stages[std::size_t(row)].parts;
        const circuit::SectionModel &model = circuit::modelOf(parts);
        QStringList expected;
        for (std::size_t i = 0; i < parts.size(); ++i)
            expected << QString::fromLatin1(model.parts[i].name.data(), qsizetype(model.parts[i].name.size())) + u' '
                            + QString::fromStdString(circuit::siText(
                                parts.values[i], model.parts[i].type == circuit::PartType::Resistor ? "ohm" : "F"));
        EXPECT_EQ(table->item(row, 4)->text(), expected.join(QStringLiteral(" · "))) << row;
        // The Frequency page takes a band-pass only.
        table->selectRow(row);
        EXPECT_FALSE(child<QPushButton>("Transfer")->isEnabled()) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormDrivesTheAnalysis, testing::ValuesIn(kFormCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The same window, the form changed: the rows follow, and back.
TEST_F(WideBandTest, ChangingTheFormRedrawsTheRows)
{
    openWith(componentsPage(300, 3400, 0.2, 10, 10), cascadeOf(2, "butterworth", "staggered"));
    ASSERT_TRUE(waitForJointChoice());
    auto *form = child<QComboBox>("Form");
    const auto *table = child<QTableWidget>("CascadeStages");
    EXPECT_EQ(table->columnCount(), 14);
    form->setCurrentIndex(2);
    ASSERT_TRUE(waitForJointChoice());
    EXPECT_EQ(section()->analysis()->design().request.topology, Topology::HighPassLowPass);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("MFB felüláteresztő"));
    form->setCurrentIndex(1);
    ASSERT_TRUE(waitForJointChoice());
    EXPECT_EQ(table->columnCount(), 14);
    EXPECT_EQ(table->item(0, 3)->text(),
              QString::fromStdString(circuit::siText(section()->analysis()->figures.stages[0].parts["R1"], "ohm")));
}

// hp-lp asked for on a band narrower than the shape allows: the line says
// how narrow it may be, as the engine has it.
TEST_F(WideBandTest, TooNarrowForHpLpSaysTheNarrowestRatio)
{
    Window &window = openWith(componentsPage(300, 3400, 1, 10, 10), cascadeOf(3, "butterworth", "hp-lp"));
    ASSERT_EQ(problem(), QString());
    window.showPage(componentsPage(9000, 11000, 1, 10, 10));
    const double narrowest = circuit::narrowestRatio({circuit::Family::Butterworth, 3, 1});
    EXPECT_EQ(problem(), QStringLiteral("Ilyen keskeny sáv nem tervezhető felül- + aluláteresztőként: ezzel a "
                                        "jelleggel FH / FL legalább %1 kell, ez a sáv %2.")
                             .arg(number(narrowest), number(11000.0 / 9000)));
    EXPECT_FALSE(section()->isActive());
}

// The form's and the series' choices are written back as they are used.
TEST_F(WideBandTest, TheChoicesAreKept)
{
    openWith(componentsPage(300, 3400, 1, 10, 10), cascadeOf(2, "butterworth", "auto"));
    child<QComboBox>("Form")->setCurrentIndex(2);
    child<QComboBox>("Capacitors")->setCurrentIndex(1);
    m_window->saveSettings();
    const settings::ResponseSettings loaded = settings::loadResponseSettings(settingsPath());
    EXPECT_EQ(loaded.cascade.form, QStringLiteral("hp-lp"));
    EXPECT_EQ(loaded.cascade.capacitors, QStringLiteral("E12"));
}

}  // namespace wide_band_test

namespace wide_band_test {

// The fields a part sets, by their names.
struct Fields {
    double gbw, a0, en, in;
};

constexpr Fields kStored{4e6, 300000, 12e-9, 2e-12};

struct ChooserCase {
    const char *name;
    const char *storedName;  // [Grafikon] OpAmp
    const char *pick;        // chosen in the list; none: left as loaded
    const char *edit;        // a field typed over afterwards; none: none
    const char *shown;       // the chooser's text
    bool partsFigures;       // the fields hold the part's figures where it has them
    const char *kept;        // the tooltip's line of figures the part lacks; empty: none
    const char *saved;       // OpAmp as written back
};

const ChooserCase kChooserCases[] = {
    {"custom_by_default", "", nullptr, nullptr, "egyéni", false, "", ""},
    {"choose_a_full_part", "", "NE5532", nullptr, "NE5532", true, "", "NE5532"},
    {"choose_a_part_without_in", "", "LM358", nullptr, "LM358", true, "in", "LM358"},
    {"choose_a_part_without_any_figure", "", "OP07D", nullptr, "OP07D", true, "GBW, A0, en, in", "OP07D"},
    {"edit_gbw_back_to_custom", "", "NE5532", "Gbw", "egyéni", false, "", ""},
    {"edit_a0_back_to_custom", "", "OPA2134", "OpenLoopGain", "egyéni", false, "", ""},
    {"edit_en_back_to_custom", "", "LM4562", "VoltageNoise", "egyéni", false, "", ""},
    {"edit_in_back_to_custom", "", "OPA2134", "CurrentNoise", "egyéni", false, "", ""},
    {"restored_from_ini", "OPA1612", nullptr, nullptr, "OPA1612", true, "", "OPA1612"},
    {"restored_case_ignored", "opa1612", nullptr, nullptr, "OPA1612", true, "", "OPA1612"},
    {"unknown_name_is_custom", "NO-SUCH-AMP", nullptr, nullptr, "egyéni", false, "", ""},
    {"users_part_marked", "", "MYAMP (saját)", nullptr, "MYAMP (saját)", true, "A0", "MYAMP"},
    {"users_part_replaces_builtin", "tl072", nullptr, nullptr, "TL072 (saját)", true, "", "TL072"},
};

// The user's catalogue: one part of its own, one replacing a built-in one.
constexpr char kUserCatalogue[] =
    "name\tgbw_mhz\ta0\tslew_v_per_us\ten_nv\tin_pa\tsupply_min_v\tsupply_max_v\tswing_low_v\tswing_high_v\t"
    "swing_load_ohm\tinput_low_v\tinput_high_v\tiq_ma\tsource\tnotes\n"
    "MYAMP\t7\t\t5\t3\t0.5\t\t\t\t\t\t\t\t\tmy bench\t\n"
    "TL072\t5\t250000\t13\t15\t0.02\t\t\t\t\t\t\t\t\tmy bench\t\n";

class OpAmpChoice : public WideBandTest, public testing::WithParamInterface<ChooserCase> {
protected:
    Fields fields() const
    {
        return {child<QDoubleSpinBox>("Gbw")->value(), child<QDoubleSpinBox>("OpenLoopGain")->value(),
                child<QDoubleSpinBox>("VoltageNoise")->value(), child<QDoubleSpinBox>("CurrentNoise")->value()};
    }
};

TEST_P(OpAmpChoice, FillsInGivesWayToTypingAndIsKeptByName)
{
    const ChooserCase &c = GetParam();
    QFile user(filePath(QStringLiteral("opamps.tsv")));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(kUserCatalogue);
    user.close();
    settings::ResponseSettings start;
    start.opamp = QLatin1String(c.storedName);
    start.gbwHz = kStored.gbw, start.openLoopGain = kStored.a0;
    start.voltageNoise = kStored.en, start.currentNoise = kStored.in;
    openWith(componentsPage(900, 1100, 1, 10, 10), start);
    auto *chooser = child<OpAmpChooser>("OpAmp");
    if (c.pick) {
        const int index = chooser->findText(QString::fromUtf8(c.pick));
        ASSERT_GE(index, 0) << c.pick;
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
    }
    if (c.edit) {
        auto *field = child<QDoubleSpinBox>(c.edit);
        field->setValue(field->value() * 2);
    }
    EXPECT_EQ(chooser->currentText(), QString::fromUtf8(c.shown));

    const Fields now = fields();
    const circuit::ListedOpAmp *part = chooser->chosen();
    ASSERT_EQ(part != nullptr, c.partsFigures);
    if (part) {
        const circuit::CatalogueOpAmp &p = part->part;
        EXPECT_EQ(now.gbw, p.gbw.value_or(kStored.gbw));
        EXPECT_EQ(now.a0, p.a0.value_or(kStored.a0));
        EXPECT_NEAR(now.en, p.en.value_or(kStored.en), 1e-18);
        EXPECT_NEAR(now.in, p.in.value_or(kStored.in), 1e-18);
        // The engine computes with the part's figures and its limits.
        EXPECT_EQ(m_window->inputs().opamp.gbw, now.gbw);
        EXPECT_EQ(m_window->inputs().opamp.slew, p.slew);
    } else if (!c.edit) {
        EXPECT_EQ(now.gbw, kStored.gbw);
        EXPECT_EQ(now.a0, kStored.a0);
    }
    const QString kept = QStringLiteral("A katalógusból hiányzik, a mező értéke maradt: %1").arg(c.kept);
    EXPECT_EQ(chooser->toolTip().contains(kept), *c.kept != 0) << chooser->toolTip().toStdString();

    m_window->saveSettings();
    EXPECT_EQ(settings::loadResponseSettings(settingsPath()).opamp, QLatin1String(c.saved));
}

INSTANTIATE_TEST_SUITE_P(Cases, OpAmpChoice, testing::ValuesIn(kChooserCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A user's file that is no catalogue adds nothing, and the tooltip says why.
TEST_F(WideBandTest, ABrokenUserCatalogueLeavesTheBuiltInOnes)
{
    QFile user(filePath(QStringLiteral("opamps.tsv")));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("not a header\n");
    user.close();
    openWith(componentsPage(900, 1100, 1, 10, 10), {});
    const auto *chooser = child<OpAmpChooser>("OpAmp");
    EXPECT_EQ(chooser->count(), int(circuit::builtInCatalogue().size()) + 1);
    EXPECT_TRUE(chooser->toolTip().contains(QStringLiteral("A saját katalógus nem olvasható")))
        << chooser->toolTip().toStdString();
}

}  // namespace wide_band_test
