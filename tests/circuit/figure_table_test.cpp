// The table of figures: every row complete, each key one figure, and each
// row reading the field its JSON key names.
#include "circuit/figure_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace figure_table_test {

using namespace zentavo::circuit;

template <class Of, class Value, std::size_t N>
std::vector<FigureRow> rowsOf(const std::array<FigureOf<Of, Value>, N> &table)
{
    std::vector<FigureRow> rows;
    for (const FigureOf<Of, Value> &figure : table)
        rows.push_back(figure.row);
    return rows;
}

struct Table {
    const char *name;
    std::vector<FigureRow> (*rows)();
};

const Table kTables[] = {
    {"time", [] { return rowsOf(kTimeFigures); }},
    {"noise", [] { return rowsOf(kNoiseFigures); }},
    {"filter", [] { return rowsOf(kFilterFigures); }},
    {"corner", [] { return std::vector{kCornerFigure.row}; }},
    {"error", [] { return std::vector{kErrorPercent}; }},
    {"deviation", [] { return rowsOf(kDeviationFigures); }},
    {"corner_deviation", [] { return std::vector{kCornerDeviation.row}; }},
    {"band", [] { return rowsOf(kBandFigures); }},
    {"ripple", [] { return std::vector{kRippleFigure.row}; }},
    {"spread", [] { return rowsOf(kSpreadFigures); }},
    {"needed",
     [] {
         return std::vector{kGbwNeeded, kA0Needed};
     }},
    {"node",
     [] {
         return std::vector{kNodePeak.row, kNodeHeadroom.row};
     }},
    {"sensitivity", [] { return std::vector{kSensitivity}; }},
    {"fit",
     [] {
         std::vector<FigureRow> rows;
         for (const FitColumn &column : kFitColumns)
             rows.push_back(column.row);
         return rows;
     }},
};

class EachTable : public testing::TestWithParam<Table> {};

TEST_P(EachTable, EveryRowHasCaptionUnitPrecisionAndKeys)
{
    std::set<std::string_view> keys, jsonKeys;
    for (const FigureRow &row : GetParam().rows()) {
        const std::string key(row.key);
        EXPECT_FALSE(row.key.empty());
        EXPECT_TRUE(keys.insert(row.key).second) << key << " twice";
        EXPECT_FALSE(row.jsonKey.empty()) << key;
        EXPECT_TRUE(jsonKeys.insert(row.jsonKey).second) << key << ": JSON key twice";
        ASSERT_NE(row.caption, nullptr) << key;
        EXPECT_STRNE(row.caption, "") << key;
        ASSERT_NE(row.unit, nullptr) << key;
        ASSERT_NE(row.suffix, nullptr) << key;
        // Only a ratio goes without a unit; an SI prefix needs one.
        if (row.format == FigureFormat::Si) {
            EXPECT_STRNE(row.unit, "") << key;
        }
        const bool decimals = row.format == FigureFormat::Fixed || row.format == FigureFormat::Signed;
        EXPECT_EQ(row.precision > 0, decimals) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, EachTable, testing::ValuesIn(kTables),
                         [](const auto &info) { return std::string(info.param.name); });

// A key names one figure wherever it is shown: a stage's and a whole's
// bandwidth are captioned and rounded alike.
TEST(FigureKeys, AKeyInTwoTablesIsOneFigure)
{
    std::map<std::string_view, FigureRow> seen;
    for (const Table &table : kTables)
        for (const FigureRow &row : table.rows()) {
            const auto [at, fresh] = seen.try_emplace(row.key, row);
            if (fresh)
                continue;
            const FigureRow &first = at->second;
            EXPECT_STREQ(first.caption, row.caption) << row.key;
            EXPECT_STREQ(first.unit, row.unit) << row.key;
            EXPECT_EQ(first.format, row.format) << row.key;
            EXPECT_EQ(first.precision, row.precision) << row.key;
            EXPECT_STREQ(first.suffix, row.suffix) << row.key;
        }
}

// Each row reads the field its JSON key names: no two rows' values swapped.
TEST(FigureValues, EachRowReadsTheFieldItsJsonKeyNames)
{
    const Figures figures{1, 2, 3, 4};
    const std::map<std::string_view, double> byKey{{"f0", 1}, {"b", 2}, {"g", 3}, {"q", 4}};
    for (const FigureOf<Figures> &figure : kFilterFigures)
        EXPECT_EQ(figure.value(figures), byKey.at(figure.row.jsonKey)) << figure.row.key;
    EXPECT_EQ(kCornerFigure.value(figures), byKey.at(kCornerFigure.row.jsonKey));

    const CascadeFigures whole{1, 2, 3, 4, 5, 6, 7, 8};
    const std::map<std::string_view, double> wholeByKey{{"fl", 1}, {"fh", 2}, {"fm", 3}, {"b", 4}, {"g", 5}};
    for (const FigureOf<CascadeFigures> &figure : kBandFigures)
        EXPECT_EQ(figure.value(whole), wholeByKey.at(figure.row.jsonKey)) << figure.row.key;
    EXPECT_EQ(kRippleFigure.value(whole), 6);

    const Deviations deviations{{1, 2}, {3, 4}, {5, 6}};
    const std::map<std::string_view, double> lowByKey{{"f0", 1}, {"q", 3}, {"g", 5}};
    for (const FigureOf<Deviations, Range> &figure : kDeviationFigures)
        EXPECT_EQ(figure.value(deviations).low, lowByKey.at(figure.row.jsonKey)) << figure.row.key;

    const CascadeDeviations spread{{1, 2}, {3, 4}, {5, 6}};
    const std::map<std::string_view, double> spreadByKey{{"fl", 1}, {"fh", 3}, {"g", 5}};
    for (const FigureOf<CascadeDeviations, Range> &figure : kSpreadFigures)
        EXPECT_EQ(figure.value(spread).low, spreadByKey.at(figure.row.jsonKey)) << figure.row.key;

    const NodePeak peak{1.5, 1000, -2.5};
    EXPECT_EQ(kNodePeak.value(peak), 1.5);
    EXPECT_EQ(kNodeHeadroom.value(peak), -2.5);
}

// The fit's columns follow FitCheck, and its noise column is the whole's SNR.
TEST(FitColumns, OneForEachCheckInItsOrder)
{
    for (std::size_t i = 0; i < kFitColumns.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kFitColumns[i].what), i) << kFitColumns[i].row.key;
        EXPECT_GT(kFitColumns[i].scale, 0) << kFitColumns[i].row.key;
    }
    const FigureRow &noise = fitColumn(FitCheck::Noise).row;
    EXPECT_EQ(noise.key, kNoiseFigures[2].row.key);
    EXPECT_STREQ(noise.caption, kNoiseFigures[2].row.caption);
    EXPECT_EQ(noise.precision, kNoiseFigures[2].row.precision);
    for (const char *word : {kFitWords.name, kFitWords.fits, kFitWords.yes, kFitWords.no})
        EXPECT_STRNE(word, "");
}

// A low- or high-pass shows its corner and no bandwidth; a band-pass all four.
TEST(KindRows, ACornerForALowOrHighPass)
{
    for (SectionKind kind : kSectionKinds) {
        const bool bandPass = modelOf(kind).response == Response::BandPass;
        const std::vector<FigureOf<Figures>> figures = filterFigures(kind);
        ASSERT_EQ(figures.size(), bandPass ? 4u : 3u);
        EXPECT_EQ(figures.front().row.key, bandPass ? "f0" : "corner");
        EXPECT_EQ(deviationFigures(kind).front().row.key, bandPass ? "worst.f0" : "worst.corner");
        const std::vector<FigureOf<Figures>> stage = stageFigures(kind);
        ASSERT_EQ(stage.size(), 3u);
        EXPECT_EQ(stage[1].row.key, "q");
        EXPECT_EQ(stage[2].row.key, "g");
        for (const FigureOf<Figures> &figure : figures) {
            EXPECT_NE(figure.row.key, bandPass ? "corner" : "b");
        }
    }
}

}  // namespace figure_table_test
