// The response window's op-amp tab: a row per catalogue part, built-in and
// the user's, with the engine's verdicts on the filter shown; computed only
// while the tab shows, and worded in the window's language.
#include "circuit/opamp_catalogue.h"
#include "tests/response/response_fixture.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/translations.h"
#include "translations/language.h"
#include "ui/page_values.h"
#include "ui/response/opamp_fit_table.h"
#include "ui/response/window.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace circuit = zentavo::circuit;
using zentavo::response::OpAmpFitTable;
using zentavo::translations::installTranslations;
using zentavo::translations::Language;

namespace opamp_fit_table_test {

// A narrow band at 1 kHz, Q 50: a large open-loop gain is needed.
const zentavo::ui::PageValues kNarrowBand = componentsPage(990, 1010, 1, 10, 50);

// MYAMP states no A0; the user's TL072 replaces the built-in one.
constexpr char kUserCatalogue[] =
    "name\tgbw_mhz\ta0\tslew_v_per_us\ten_nv\tin_pa\tsupply_min_v\tsupply_max_v\tswing_low_v\tswing_high_v\t"
    "swing_load_ohm\tinput_low_v\tinput_high_v\tiq_ma\tsource\tnotes\n"
    "MYAMP\t7\t\t5\t3\t0.5\t\t\t\t\t\t\t\t\tmy bench\t\n";

class OpAmpFitTableTest : public ResponseFixture {
protected:
    void SetUp() override
    {
        ResponseFixture::SetUp();
        ASSERT_TRUE(zentavo::test::writeFile(filePath(QStringLiteral("opamps.tsv")), kUserCatalogue));
    }
    void TearDown() override
    {
        m_window.reset();
        zentavo::test::removeTranslations();
        ResponseFixture::TearDown();
    }
    OpAmpFitTable *table() const { return child<OpAmpFitTable>("OpAmpFit"); }
    void showTab(bool shown) const
    {
        auto *tabs = child<QTabWidget>("SideTabs");
        if (shown)
            tabs->setCurrentWidget(table());
        else
            tabs->setCurrentIndex(0);
        QApplication::processEvents();
    }
    const std::vector<circuit::PartFit> &fits() const { return m_window->analysis()->figures.fit; }
    int rowOf(const std::string &name) const
    {
        const auto at = std::ranges::find(fits(), name, &circuit::PartFit::name);
        return at == fits().end() ? -1 : int(at - fits().begin());
    }
    QString text(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QString();
    }
    // The column of a check: its caption begins its header.
    int columnOf(const QString &caption) const
    {
        for (int c = 0; c < table()->columnCount(); ++c)
            if (table()->horizontalHeaderItem(c)->text().startsWith(caption))
                return c;
        return -1;
    }
};

QString markOf(const std::optional<bool> &ok)
{
    return !ok ? QStringLiteral("?") : *ok ? QStringLiteral("✓") : QStringLiteral("✗");
}

TEST_F(OpAmpFitTableTest, EveryPartOfBothCataloguesIsARowWithTheAnalysisVerdicts)
{
    open(kNarrowBand);
    showTab(true);
    ASSERT_TRUE(m_window->analysis());
    const std::vector<circuit::ListedOpAmp> expected =
        circuit::mergeCatalogues(circuit::builtInCatalogue(), circuit::parseCatalogue(kUserCatalogue));
    std::set<std::string> names;
    for (const circuit::PartFit &fit : fits())
        names.insert(fit.name);
    std::set<std::string> expectedNames;
    for (const circuit::ListedOpAmp &listed : expected)
        expectedNames.insert(listed.part.name);
    EXPECT_EQ(names, expectedNames);

    ASSERT_EQ(table()->rowCount(), int(fits().size()));
    ASSERT_FALSE(fits().empty());
    // Name, fits, each check, and the SNR no requirement judges.
    ASSERT_EQ(table()->columnCount(), int(fits().front().checks.size()) + 3);
    for (int row = 0; row < table()->rowCount(); ++row) {
        const circuit::PartFit &fit = fits()[std::size_t(row)];
        SCOPED_TRACE(fit.name);
        EXPECT_EQ(text(row, 0), QString::fromStdString(fit.name) + (fit.defaulted.empty() ? "" : " *"));
        EXPECT_EQ(text(row, 1), fit.fits ? QStringLiteral("igen") : QStringLiteral("nem"));
        ASSERT_EQ(fit.checks.size(), fits().front().checks.size());
        for (std::size_t k = 0; k < fit.checks.size(); ++k)
            EXPECT_TRUE(text(row, int(k) + 2).startsWith(markOf(fit.checks[k].ok) + u' '))
                << circuit::fitCheckKey(fit.checks[k].what) << ": " << text(row, int(k) + 2).toStdString();
    }
    // The fitting ones first.
    EXPECT_TRUE(std::ranges::is_partitioned(fits(), &circuit::PartFit::fits));
}

// The command line's table of the same design: its captions, its needs and
// a row of cells per part by name.
struct CommandLineTable {
    QStringList captions, needs;
    std::map<QString, QStringList> rows;
};

QStringList cellsOf(const QString &line)
{
    return line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
}

CommandLineTable commandLineTable()
{
    const zentavo::test::Finished run = zentavo::test::runProgram(
        QStringLiteral(ZENTAVO_CALC), {"parts", "E24", "990", "1010", "1", "10", "50", "--fit"});
    EXPECT_EQ(run.status, 0) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split(u'\n');
    // The heading, the captions, the needs, then a line per part.
    const qsizetype heading = lines.indexOf(QStringLiteral("Műveleti erősítők a katalógusból"));
    EXPECT_GE(heading, 0) << run.out;
    if (heading < 0)
        return {};
    const qsizetype need = heading + 2;
    CommandLineTable table{cellsOf(lines[heading + 1]), cellsOf(lines[need]), {}};
    for (qsizetype i = need + 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        QStringList cells = cellsOf(lines[i]);
        table.rows[QString(cells.front()).remove(QStringLiteral(" *"))] = cells;
    }
    return table;
}

// Every built-in part's row reads as the command line writes it, under the
// same captions with the same needs.
TEST_F(OpAmpFitTableTest, BuiltInRowsReadAsTheCommandLinesTable)
{
    open(kNarrowBand);
    showTab(true);
    const CommandLineTable expected = commandLineTable();
    ASSERT_EQ(expected.rows.size(), circuit::builtInCatalogue().size());
    QStringList captions, needs;
    for (int c = 0; c < table()->columnCount(); ++c) {
        const QStringList header = table()->horizontalHeaderItem(c)->text().split(u'\n');
        captions << header.front();
        if (header.size() > 1)
            needs << header.back();
    }
    EXPECT_EQ(captions, expected.captions);
    // The command line heads its needs' line with a word of its own.
    EXPECT_EQ(needs, expected.needs.mid(1));
    for (const auto &[name, cells] : expected.rows) {
        const int row = rowOf(name.toStdString());
        ASSERT_GE(row, 0) << name.toStdString();
        QStringList shown;
        for (int c = 0; c < table()->columnCount(); ++c)
            shown << text(row, c);
        EXPECT_EQ(shown, cells) << name.toStdString();
    }
}

// Parts whose verdict on this design follows from their datasheet figures.
struct PartCase {
    const char *name;
    const char *part;
    const char *fits;  // the table's word
    const char *a0;    // the A0 column's mark
    bool defaulted;    // the catalogue leaves a figure out: the name is starred
};

const PartCase kPartCases[] = {
    {"Tl072FailsOnA0", "TL072", "nem", "✗", false},
    {"Opa1656Fits", "OPA1656", "igen", "✓", false},
    {"UsersPartWithoutA0IsUnknown", "MYAMP", "nem", "?", true},
};

class PartVerdict : public OpAmpFitTableTest, public testing::WithParamInterface<PartCase> {};

TEST_P(PartVerdict, ShowsInItsRow)
{
    const PartCase &c = GetParam();
    open(kNarrowBand);
    showTab(true);
    const int row = rowOf(c.part);
    ASSERT_GE(row, 0) << c.part;
    EXPECT_EQ(text(row, 0), QString::fromLatin1(c.part) + (c.defaulted ? " *" : ""));
    EXPECT_EQ(text(row, 1), QString::fromUtf8(c.fits));
    const int a0 = columnOf(QStringLiteral("A0"));
    ASSERT_GE(a0, 0);
    EXPECT_TRUE(text(row, a0).startsWith(QString::fromUtf8(c.a0))) << text(row, a0).toStdString();
    // What the design needs heads the column.
    EXPECT_TRUE(table()->horizontalHeaderItem(a0)->text().contains(QStringLiteral("≥ ")));
}

INSTANTIATE_TEST_SUITE_P(Cases, PartVerdict, testing::ValuesIn(kPartCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpAmpFitTableTest, IsComputedOnlyWhileItsTabShows)
{
    open(kNarrowBand);
    ASSERT_TRUE(m_window->analysis());
    EXPECT_FALSE(m_window->analysis()->figures.request.fit);
    EXPECT_TRUE(fits().empty());
    EXPECT_EQ(table()->rowCount(), 0);

    showTab(true);
    EXPECT_TRUE(m_window->analysis()->figures.request.fit);
    EXPECT_FALSE(fits().empty());
    EXPECT_EQ(table()->rowCount(), int(fits().size()));

    showTab(false);
    EXPECT_FALSE(m_window->analysis()->figures.request.fit);
    EXPECT_TRUE(fits().empty());
}

// The table's words in each language.
struct LanguageCase {
    const char *name;
    Language language;
    const char *nameHeader, *fitsHeader, *yes, *no, *gbwHeader;
};

const LanguageCase kLanguageCases[] = {
    {"Hungarian", Language::Hungarian, "Név", "Megfelel", "igen", "nem", "GBW / szükséges"},
    {"English", Language::English, "Name", "Fits", "yes", "no", "GBW / needed"},
};

class TableLanguage : public OpAmpFitTableTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(TableLanguage, HeadersAndVerdictsAreInTheWindowsLanguage)
{
    const LanguageCase &c = GetParam();
    installTranslations(c.language);
    open(kNarrowBand);
    showTab(true);
    auto *tabs = child<QTabWidget>("SideTabs");
    EXPECT_EQ(tabs->tabText(tabs->indexOf(table())),
              c.language == Language::English ? QStringLiteral("Op-amps") : QStringLiteral("Műveleti erősítők"));
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), QString::fromUtf8(c.nameHeader));
    EXPECT_EQ(table()->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.fitsHeader));
    EXPECT_GE(columnOf(QString::fromUtf8(c.gbwHeader)), 0);
    EXPECT_EQ(text(rowOf("OPA1656"), 1), QString::fromUtf8(c.yes));
    EXPECT_EQ(text(rowOf("TL072"), 1), QString::fromUtf8(c.no));
    if (c.language != Language::English)
        return;
    const QRegularExpression hungarianLetter(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]"));
    for (int col = 0; col < table()->columnCount(); ++col)
        EXPECT_FALSE(table()->horizontalHeaderItem(col)->text().contains(hungarianLetter))
            << table()->horizontalHeaderItem(col)->text().toStdString();
    EXPECT_FALSE(table()->toolTip().contains(hungarianLetter)) << table()->toolTip().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TableLanguage, testing::ValuesIn(kLanguageCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace opamp_fit_table_test
