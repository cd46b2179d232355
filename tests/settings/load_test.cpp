// Reading the settings file: exact file bytes in, the ten values out.
#include "tests/settings/helpers.h"

#include <limits>

namespace zentavo::settings::test {
namespace {

// One row pairs the exact bytes of a file with the Settings that load() must give. The name
// becomes the end of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct ReadCase {
    const char *name;
    QByteArray bytes;
    Settings expected;
};

// Gives 768 bytes, the values 0 to 255 three times over. Appending byte by byte keeps the zeros,
// at which a QByteArray made from a plain literal would end. No line in it spells [Edit], so the
// defaults are expected.
QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int round = 0; round < 3; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.append(char(value));
    return bytes;
}

// withEdits starts from the defaults, so a row names only the fields that differ. An empty value
// counts as a value: "Edit2=" gives an empty text, not the default 2.49. One matching pair of
// quotes goes, so three double quotes leave one, while a lone or mismatched quote stays. Blanks
// outside quotes are gone before Tab is converted: "$FFFFFFFF" followed by blanks gives -1, but
// the quoted "1 " keeps its blank and gives 0.
const ReadCase kReadCases[] = {
    {"written_by_windows",
     "[Edit]\r\nEdit1=1\r\nEdit2=2,49\r\nEdit3=3\r\nEdit4=4\r\nEdit5=5\r\nEdit6=6\r\nEdit7=7\r\n"
     "Edit8=8\r\nEdit9=9\r\nTab=1\r\n",
     withEdits({{1, "1"}, {2, "2,49"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"}}, 1)},
    {"byte_order_mark_and_lf", "\xEF\xBB\xBF[Edit]\nEdit1=11\nTab=1\n", withEdits({{1, "11"}}, 1)},
    {"cr_only_and_no_final_break", "[Edit]\rEdit1=11\rEdit9=99", withEdits({{1, "11"}, {9, "99"}})},
    {"blanks_trimmed_inner_kept", " \t[ \tEdit ] anything ] after\r\n \tEdit1 \t= \t7 5 \t\r\nEdit2=\r\n",
     withEdits({{1, "7 5"}, {2, ""}})},
    {"one_pair_of_quotes_removed",
     "[Edit]\nEdit1=\" 5 \"\nEdit2='x'\nEdit3=\"\nEdit4=\"x'\nEdit5=\"\"\nEdit6=\"\"\"\n"
     "Edit7= \"a\"b\" \nEdit8=''x''\nEdit9=x\"\n",
     withEdits(
         {{1, " 5 "}, {2, "x"}, {3, "\""}, {4, "\"x'"}, {5, ""}, {6, "\""}, {7, "a\"b"}, {8, "'x'"}, {9, "x\""}})},
    {"value_after_first_equals", "[Edit]\nEdit1=a=b\nEdit2 = = x\n", withEdits({{1, "a=b"}, {2, "= x"}})},
    {"comments", "; Zentavo\n[Edit]\n;Edit1=9\n  ; Edit2=9\n#Edit3=9\nEdit4=4 ; not a comment\n# [Other]\nEdit5=5\n",
     withEdits({{4, "4 ; not a comment"}, {5, "5"}})},
    {"names_in_any_case", "[eDIT]\nedit1=a\nEDIT2=b\ntAb=1\n", withEdits({{1, "a"}, {2, "b"}}, 1)},
    {"first_duplicate_and_first_section_copy",
     "[Edit]\nEdit1=first\nedit1=second\n[Other]\nEdit2=other\n[EDIT]\nEdit1=third\nEdit3=later\n",
     withEdits({{1, "first"}})},
    {"missing_section", "[Other]\nEdit1=5\nTab=1\n", Settings{}},
    {"lines_before_any_section", "Edit1=5\n[Edit]\nEdit2=6\n", withEdits({{2, "6"}})},
    {"missing_keys", "[Edit]\r\nEdit3=33\r\n", withEdits({{3, "33"}})},
    {"keys_without_equals", "[Edit]\nEdit1\nEdit2 x\n", Settings{}},
    // Windows reads such a line as the key without a value: its default.
    {"key_without_equals_hides_later_copies", "[Edit]\nEdit1\nEdit1=5\n Edit2 \t\nedit2=6\nEdit3=7\n",
     withEdits({{3, "7"}})},
    {"unknown_keys_and_sections", "[Edit]\nEdit10=x\nTabs=1\n[Edit2]\nEdit2=x\n", Settings{}},
    {"empty_file", "", Settings{}},
    {"binary_file", everyByteValue(), Settings{}},
    {"utf8_hungarian", "[Edit]\nEdit1=árvíztűrő tükörfúrógép\nEdit2=ŐŰ\n",
     withEdits({{1, "árvíztűrő tükörfúrógép"}, {2, "ŐŰ"}})},
    {"windows_1250_hungarian",
     "[Edit]\r\nEdit1=\xF5\xFB\xD5\xDB\r\nEdit2=T\xFCk\xF6r \xE1rv\xEDzt\xFBr\xF5\r\nEdit3=\xF5",
     withEdits({{1, "őűŐŰ"}, {2, "Tükör árvíztűrő"}, {3, "ő"}})},
    {"long_value_not_cut", "[Edit]\nEdit1=" + QByteArray(5000, 'x'), withEdits({{1, QString(5000, u'x')}})},
    {"tab_0x1", "[Edit]\nTab=0x1\n", withEdits({}, 1)},
    {"tab_7", "[Edit]\nTab=7\n", withEdits({}, 7)},
    {"tab_abc", "[Edit]\nTab=abc\n", withEdits({}, 0)},
    {"tab_blanks_trimmed_by_the_file", "[Edit]\nTab = $FFFFFFFF \t\n", withEdits({}, -1)},
    {"tab_quoted_blank_kept", "[Edit]\nTab=\"1 \"\n", withEdits({}, 0)},
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, GivesTheTenValues)
{
    const TempFolder folder;
    // Must stop the test on failure: load() gives the defaults for a missing file, so rows that
    // expect defaults would pass without having read anything.
    ASSERT_TRUE(writeFile(folder.path(), GetParam().bytes));
    EXPECT_EQ(load(folder.path()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Reading, ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Plain tests form the suite Reading and the rows above form Files/Reading, so the two can share
// the word without mixing fixtures.
TEST(Reading, MissingFileGivesTheDefaults)
{
    const TempFolder folder;
    // Spelled out instead of Settings{}, so a changed default fails here; the rows above would
    // follow the change unnoticed.
    const Settings expected{{"75", "2.49", "150", "330", "9.95", "10.05", "10", "1000", "100"}, 0};
    EXPECT_EQ(load(folder.path()), expected);
}

TEST(Reading, FolderInPlaceOfTheFileGivesTheDefaults)
{
    const TempFolder folder;
    // path() without a name is the settings file itself, so this puts a folder exactly where
    // load() expects a file.
    ASSERT_TRUE(QDir().mkdir(folder.path()));
    EXPECT_EQ(load(folder.path()), Settings{});
}

struct TabCase {
    QString text;
    int expected;
};

constexpr int kMin = std::numeric_limits<qint32>::min();
constexpr int kMax = std::numeric_limits<qint32>::max();

// Leading spaces and one sign are accepted; a tab, a trailing blank or a second sign gives 0.
// Hexadecimal follows $, x or 0x and fills all 32 bits, so $80000000 is kMin, and -$FFFFFFFF is
// the negation of -1, which is 1. Decimals must fit the signed range: 2147483648 gives 0.
const TabCase kTabCases[] = {
    {"1", 1},
    {"0", 0},
    {"7", 7},
    {"-1", -1},
    {"+3", 3},
    {"0x1", 1},
    {"0X1f", 31},
    {"$1F", 31},
    {"x10", 16},
    {"X10", 16},
    {"$FFFFFFFF", -1},
    {"$80000000", kMin},
    {"$000000001", 1},
    {"$100000000", 0},
    {"-$1", -1},
    {"-0x10", -16},
    {"+$10", 16},
    {"-$FFFFFFFF", 1},
    {"2147483647", kMax},
    {"-2147483648", kMin},
    {"2147483648", 0},
    {"-2147483649", 0},
    {"99999999999999999999999", 0},
    {"0002", 2},
    {" 1", 1},
    {"   -5", -5},
    {"1 ", 0},
    {"\t1", 0},
    {"- 1", 0},
    {"", 0},
    {" ", 0},
    {"abc", 0},
    {"1.5", 0},
    {"1,5", 0},
    {"1e3", 0},
    {"-", 0},
    {"+", 0},
    {"$", 0},
    {"0x", 0},
    {"00x1", 0},
    {"--1", 0},
    {"0x-1", 0},
    {"$G", 0},
    {"\u0663", 0},
};

class TabConversion : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabConversion, FollowsTheIntegerRules)
{
    // The text is added to the message because these tests are only numbered; texts such as "$1F"
    // could not serve as test names.
    EXPECT_EQ(tabIndexFromText(GetParam().text), GetParam().expected) << GetParam().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, TabConversion, ::testing::ValuesIn(kTabCases));

}  // namespace
}  // namespace zentavo::settings::test
