// The op-amp catalogue reader: the built-in file itself, rows read into SI
// units, malformed rows refused with their line, and the user's parts merged.
#include "circuit/opamp_catalogue.h"
#include "tests/circuit/case_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace opamp_catalogue_test {

using namespace zentavo::circuit;
using testing::HasSubstr;

const std::string kHeader = "name\tgbw_mhz\ta0\tslew_v_per_us\ten_nv\tin_pa\tsupply_min_v\tsupply_max_v\tswing_low_v\t"
                            "swing_high_v\tswing_load_ohm\tinput_low_v\tinput_high_v\tiq_ma\tsource\tnotes\n";

// A row from its cells, TAB-joined; sixteen cells make a well-formed row.
std::string row(const std::vector<std::string> &cells)
{
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i)
        text += (i ? "\t" : "") + cells[i];
    return text + "\n";
}

const CatalogueOpAmp *find(const std::vector<CatalogueOpAmp> &parts, std::string_view name)
{
    const auto part = std::ranges::find(parts, name, &CatalogueOpAmp::name);
    return part == parts.end() ? nullptr : &*part;
}

TEST(BuiltInCatalogue, ParsesWithADozenPartsAndASourceForEveryFigure)
{
    const std::vector<CatalogueOpAmp> &parts = builtInCatalogue();
    EXPECT_GE(parts.size(), 12u);
    for (const CatalogueOpAmp &part : parts) {
        std::vector<std::string> known;
        for (std::string_view key : catalogueFigureKeys())
            if (hasFigure(part, key))
                known.emplace_back(key);
        std::vector<std::string> sourced;
        for (const auto &[key, source] : figureSources(part)) {
            sourced.push_back(key);
            EXPECT_THAT(source, testing::StartsWith(part.source)) << part.name << " " << key;
        }
        EXPECT_FALSE(part.source.empty()) << part.name;
        EXPECT_FALSE(known.empty()) << part.name;
        EXPECT_EQ(sourced, known) << part.name;
    }
}

TEST(BuiltInCatalogue, FiguresAreInSiUnits)
{
    const CatalogueOpAmp *tl072 = find(builtInCatalogue(), "TL072");
    ASSERT_NE(tl072, nullptr);
    EXPECT_EQ(tl072->gbw, 3e6);
    EXPECT_EQ(tl072->a0, 2e5);
    EXPECT_EQ(tl072->slew, 13e6);
    EXPECT_EQ(tl072->en, 18e-9);
    EXPECT_EQ(tl072->in, 1e-14);
    EXPECT_EQ(tl072->supplyMin, 10.0);
    EXPECT_EQ(tl072->supplyMax, 30.0);
    EXPECT_EQ(tl072->swingLoad, 1e4);
    EXPECT_EQ(tl072->inputLow, 3.0);
    EXPECT_EQ(tl072->inputHigh, 0.0);
    EXPECT_EQ(tl072->iq, 1.4e-3);
    // A figure the datasheet does not give stays empty.
    const CatalogueOpAmp *lm358 = find(builtInCatalogue(), "LM358");
    ASSERT_NE(lm358, nullptr);
    EXPECT_FALSE(lm358->in.has_value());
}

TEST(CatalogueReader, ReadsCommentsCrLfEmptyCellsAndNotes)
{
    const std::string text = "# a comment\r\n\r\n" + kHeader.substr(0, kHeader.size() - 1) + "\r\n"
                             + row({"Mine", "", "2e5", "", "", "0.7", "", "", "", "", "", "-0.3", "", "", "my notebook",
                                    "in=measured; input_range = at 5 V"})
                             + "# a comment after the rows\r\n";
    const std::vector<CatalogueOpAmp> parts = parseCatalogue(text);
    ASSERT_EQ(parts.size(), 1u);
    const CatalogueOpAmp &p = parts.front();
    EXPECT_EQ(p.name, "Mine");
    EXPECT_EQ(p.a0, 2e5);
    EXPECT_EQ(p.in, 7e-13);  // the double nearest 0.7 pA, not 0.7 * 1e-12
    EXPECT_EQ(p.inputLow, -0.3);
    EXPECT_FALSE(p.gbw || p.slew || p.en || p.supplyMin || p.swingLow || p.inputHigh || p.iq);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"a0", "my notebook"}, {"in", "my notebook; measured"}, {"input_range", "my notebook; at 5 V"}};
    EXPECT_EQ(figureSources(p), expected);
}

struct BadCase {
    const char *name;
    std::string text;
    std::size_t line;
    const char *problem;
};

// The good row with some cells replaced, by index.
std::string rowWith(std::initializer_list<std::pair<std::size_t, std::string>> changes)
{
    std::vector<std::string> cells{"GOOD", "1",   "100000", "0.5", "20",  "0.1", "3",     "30",
                                   "0.1",  "1.5", "10000",  "0",   "1.5", "0.5", "Doc A", ""};
    for (const auto &[index, value] : changes)
        cells.at(index) = value;
    return row(cells);
}

// The row on line 3, after a comment and the header.
std::string fileWith(std::initializer_list<std::pair<std::size_t, std::string>> changes)
{
    return "# first line\n" + kHeader + rowWith(changes);
}

const std::string kGood = rowWith({});
const std::string kOnlyALoad = "X\t1\t\t\t\t\t\t\t\t\t600\t\t\t\tDoc\t\n";
const std::string kNoFigures = "X\t\t\t\t\t\t\t\t\t\t\t\t\t\tDoc\t\n";

const BadCase kBadCases[] = {
    {"Empty", "", 1, "the header line is missing"},
    {"OnlyComments", "# one\n# two\n", 3, "the header line is missing"},
    {"WrongHeader", "name\tgbw\n" + kGood, 1, "must be the header"},
    {"TooFewFields", kHeader + "GOOD\t1\t2\n", 2, "expected 16 TAB-separated fields, found 3"},
    {"TooManyFields", kHeader + rowWith({{15, "\textra"}}), 2, "found 17"},
    {"NotANumber", fileWith({{1, "fast"}}), 3, "gbw_mhz: \"fast\" is not a number"},
    {"NumberWithUnit", fileWith({{4, "18n"}}), 3, "en_nv: \"18n\" is not a number"},
    {"Infinity", fileWith({{2, "inf"}}), 3, "a0: \"inf\" is not a number"},
    {"BeyondTheRange", fileWith({{1, "1e305"}}), 3, "gbw_mhz: \"1e305\" is beyond the range"},
    {"ZeroGbw", fileWith({{1, "0"}}), 3, "gbw_mhz: \"0\" must be above zero"},
    {"NegativeSwing", fileWith({{8, "-0.1"}}), 3, "swing_low_v: \"-0.1\" must not be negative"},
    {"SwingWithoutLoad", fileWith({{10, ""}}), 3, "swing_load_ohm goes with"},
    {"LoadWithoutSwing", kHeader + kOnlyALoad, 2, "swing_load_ohm goes with"},
    {"SupplyBackwards", fileWith({{6, "40"}}), 3, "supply_min_v is above supply_max_v"},
    {"SwingWiderThanSupply", fileWith({{9, "29.9"}}), 3, "the swing leaves no output range"},
    {"InputRangeEmpty", fileWith({{11, "28.5"}}), 3, "the input range is empty"},
    {"NoFigures", kHeader + kNoFigures, 2, "no figures"},
    {"NoSource", fileWith({{14, ""}}), 3, "source: the figures need the datasheet"},
    {"NameWithSpaces", fileWith({{0, " GOOD"}}), 3, "name: \" GOOD\""},
    {"NoName", fileWith({{0, ""}}), 3, "name: \"\""},
    {"NoteOfUnknownFigure", fileWith({{15, "speed=fast"}}), 3, "notes: \"speed\" is not a figure"},
    {"NoteWithoutText", fileWith({{15, "gbw"}}), 3, "notes: \"gbw\" is not key=text"},
    {"NoteOfAbsentFigure", fileWith({{1, ""}, {15, "gbw=read"}}), 3, "notes: \"gbw\" has no figure to note"},
    {"NoteTwice", fileWith({{15, "gbw=a; gbw=b"}}), 3, "\"gbw\" is noted twice"},
    {"SameNameAnotherCase", fileWith({}) + "\n" + rowWith({{0, "good"}}), 5, "\"good\" is already on line 3"},
    {"ControlCharacter", fileWith({{14, "Doc\x01"}}), 3, "control character"},
    {"NotUtf8", fileWith({{14, "Doc \xff"}}), 3, "not UTF-8"},
    {"OverlongUtf8", fileWith({{14, "Doc \xc0\xaf"}}), 3, "not UTF-8"},
    {"CutUtf8", fileWith({{14, "Doc \xe2\x80"}}), 3, "not UTF-8"},
    {"BadRowAfterGoodOnes", kHeader + kGood + rowWith({{0, "OTHER"}}) + "Z\tx\n", 4, "expected 16"},
};

class MalformedCatalogue : public testing::TestWithParam<BadCase> {};

TEST_P(MalformedCatalogue, IsRefusedAtItsLine)
{
    const BadCase &c = GetParam();
    try {
        parseCatalogue(c.text);
        FAIL() << "accepted";
    } catch (const CatalogueError &fault) {
        EXPECT_EQ(fault.line(), c.line) << fault.what();
        EXPECT_THAT(fault.what(), HasSubstr("line " + std::to_string(c.line) + ": ")) << fault.what();
        EXPECT_THAT(fault.what(), HasSubstr(c.problem));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedCatalogue, testing::ValuesIn(kBadCases), zentavo::test::caseName);

struct MergeCase {
    const char *name;
    std::vector<std::string> user;
    std::vector<std::string> listed;  // names in order
    std::vector<PartOrigin> origins;
};

CatalogueOpAmp part(const std::string &name, double gbw)
{
    CatalogueOpAmp p;
    p.name = name;
    p.gbw = gbw;
    p.source = "Doc " + name;
    return p;
}

const MergeCase kMergeCases[] = {
    {"NoUserParts", {}, {"A", "B", "C"}, {PartOrigin::BuiltIn, PartOrigin::BuiltIn, PartOrigin::BuiltIn}},
    {"NewPartsComeLast",
     {"Z", "Y"},
     {"A", "B", "C", "Z", "Y"},
     {PartOrigin::BuiltIn, PartOrigin::BuiltIn, PartOrigin::BuiltIn, PartOrigin::User, PartOrigin::User}},
    {"SameNameReplacesInPlace",
     {"b", "Z"},
     {"A", "b", "C", "Z"},
     {PartOrigin::BuiltIn, PartOrigin::UserReplacesBuiltIn, PartOrigin::BuiltIn, PartOrigin::User}},
};

class MergedCatalogue : public testing::TestWithParam<MergeCase> {};

TEST_P(MergedCatalogue, ListsBuiltInOrderThenTheUsersNewParts)
{
    const MergeCase &c = GetParam();
    const std::vector<CatalogueOpAmp> builtIn{part("A", 1), part("B", 2), part("C", 3)};
    std::vector<CatalogueOpAmp> user;
    for (const std::string &name : c.user)
        user.push_back(part(name, 100));
    const std::vector<ListedOpAmp> listed = mergeCatalogues(builtIn, user);
    std::vector<std::string> names;
    std::vector<PartOrigin> origins;
    for (const ListedOpAmp &l : listed) {
        names.push_back(l.part.name);
        origins.push_back(l.origin);
        // The user's part, figures and source, wherever it is listed.
        EXPECT_EQ(l.part.gbw == 100, l.origin != PartOrigin::BuiltIn) << l.part.name;
    }
    EXPECT_EQ(names, c.listed);
    EXPECT_EQ(origins, c.origins);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergedCatalogue, testing::ValuesIn(kMergeCases), zentavo::test::caseName);

}  // namespace opamp_catalogue_test
