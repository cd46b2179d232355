// The recorded corpus: every line of tests/cli/corpus/commands.txt run with
// the built zentavo-calc, its exit status, stdout and stderr against the recording.
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char **environ;

namespace corpus_test {

using zentavo::test::Finished;

constexpr std::string_view kProgram = "zentavo-calc";
constexpr std::string_view kCurveMark = "@curve ";
constexpr double kCurveTolerance = 1e-12;
// A curve's values are printed to this many significant digits: two such
// prints of values within the tolerance may still part by a unit in the last.
constexpr std::size_t kCurveDigits = 12;
// Line i runs in shard i % kShards, so that ctest -j runs the corpus in parallel.
constexpr int kShards = 8;
// The sanitized tree runs every ZENTAVO_CORPUS_STRIDE-th line of each shard:
// its programs start and compute several times slower, and the plain tree
// compares all of them.
constexpr int kStride = ZENTAVO_CORPUS_STRIDE;
constexpr std::size_t kReportedPerShard = 20;
constexpr std::size_t kShownLines = 4;

struct CorpusLine {
    std::string key;  // the line without its mode: what names its recording
    bool curve = false;
    std::vector<std::string> environment, args;
    std::string input;
};

struct Recorded {
    int status = -1;
    std::string out, err;
};

constexpr std::pair<char, char> kEscapes[] = {{'t', '\t'}, {'n', '\n'}, {'r', '\r'}, {'\\', '\\'}, {'"', '"'}};

// The word of the quoted string at text[at] == '"'; moves `at` past it.
std::string quotedWord(std::string_view text, std::size_t &at)
{
    std::string word;
    for (++at; at < text.size(); ++at) {
        if (text[at] == '"') {
            ++at;
            return word;
        }
        if (text[at] != '\\') {
            word += text[at];
            continue;
        }
        if (++at >= text.size())
            break;
        if (text[at] == 'x' && at + 2 < text.size()) {
            word += static_cast<char>(std::stoi(std::string(text.substr(at + 1, 2)), nullptr, 16));
            at += 2;
            continue;
        }
        const auto escape = std::ranges::find(kEscapes, text[at], &std::pair<char, char>::first);
        if (escape == std::end(kEscapes))
            throw std::runtime_error("unknown escape in: " + std::string(text));
        word += escape->second;
    }
    throw std::runtime_error("unterminated quote in: " + std::string(text));
}

// [@curve] [NAME=VALUE ...] zentavo-calc [WORD ...] [<"INPUT"]; a word is bare
// or quoted with C escapes (README.md beside commands.txt).
CorpusLine parseLine(std::string_view text)
{
    CorpusLine line;
    line.curve = text.starts_with(kCurveMark);
    line.key = text.substr(line.curve ? kCurveMark.size() : 0);
    struct Word {
        std::string text;
        bool quoted;
    };
    std::vector<Word> words;
    bool hasInput = false;
    const std::string_view key = line.key;
    for (std::size_t at = 0; at < key.size();) {
        if (hasInput)
            throw std::runtime_error("the standard input must come last: " + line.key);
        if (key[at] == ' ') {
            ++at;
        } else if (key.substr(at, 2) == "<\"") {
            line.input = quotedWord(key, ++at);
            hasInput = true;
        } else if (key[at] == '"') {
            words.push_back({quotedWord(key, at), true});
        } else {
            const std::size_t end = std::min(key.find(' ', at), key.size());
            words.push_back({std::string(key.substr(at, end - at)), false});
            at = end;
        }
    }
    const auto program = std::ranges::find_if(words, [](const Word &w) { return !w.quoted && w.text == kProgram; });
    if (program == words.end())
        throw std::runtime_error("no zentavo-calc in: " + line.key);
    for (auto word = words.begin(); word != program; ++word)
        line.environment.push_back(word->text);
    for (auto word = program + 1; word != words.end(); ++word)
        line.args.push_back(word->text);
    return line;
}

std::string contentOf(const std::filesystem::path &path)
{
    return zentavo::test::readFile(QString::fromStdString(path.string())).toStdString();
}

std::vector<CorpusLine> readCommands()
{
    const std::string text = contentOf(std::filesystem::path(ZENTAVO_CORPUS_DIR) / "commands.txt");
    std::vector<CorpusLine> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = std::string_view(text).substr(at, end - at);
        if (!line.empty() && !line.starts_with('#'))
            lines.push_back(parseLine(line));
        at = end + 1;
    }
    return lines;
}

// Reads a group file of recordings: "### LINE", "exit N", then "stdout N
// bytes" and "stderr N bytes" each followed by its N bytes (and a newline of
// the format's own when they do not end in one).
class RecordingReader {
public:
    explicit RecordingReader(std::string text)
        : m_text(std::move(text))
    {}

    bool atEnd()
    {
        while (m_at < m_text.size() && m_text[m_at] == '\n')
            ++m_at;
        return m_at >= m_text.size();
    }

    std::pair<std::string, Recorded> next()
    {
        const std::string_view head = line();
        if (!head.starts_with("### "))
            throw std::runtime_error("expected '### LINE', got: " + std::string(head));
        Recorded recorded;
        recorded.status = std::stoi(std::string(after(line(), "exit ")));
        recorded.out = stream("stdout");
        recorded.err = stream("stderr");
        return {std::string(head.substr(4)), recorded};
    }

private:
    std::string_view line()
    {
        const std::size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos)
            throw std::runtime_error("a recording ends early");
        const std::string_view text = std::string_view(m_text).substr(m_at, end - m_at);
        m_at = end + 1;
        return text;
    }

    static std::string_view after(std::string_view text, std::string_view start)
    {
        if (!text.starts_with(start))
            throw std::runtime_error("expected '" + std::string(start) + "…', got: " + std::string(text));
        return text.substr(start.size());
    }

    std::string stream(const std::string &name)
    {
        const std::size_t size = std::stoul(std::string(after(line(), name + " ")));
        if (m_at + size > m_text.size())
            throw std::runtime_error(name + " runs past the end of its file");
        std::string bytes = m_text.substr(m_at, size);
        m_at += size + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
        return bytes;
    }

    std::string m_text;
    std::size_t m_at = 0;
};

std::map<std::string, Recorded> readRecordings()
{
    std::map<std::string, Recorded> recordings;
    for (const auto &entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZENTAVO_CORPUS_DIR) / "expected")) {
        if (entry.path().extension() != ".txt")
            continue;
        RecordingReader reader(contentOf(entry.path()));
        while (!reader.atEnd())
            recordings.insert(reader.next());
    }
    return recordings;
}

// ---- comparing ------------------------------------------------------------------

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos)
            return parts;
        at = end + 1;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// [sign] digits [. digits] [e [sign] digits], with a digit before or after the point.
bool isNumber(std::string_view text)
{
    std::size_t at = 0, digits = 0;
    const auto sign = [&] { at += at < text.size() && (text[at] == '+' || text[at] == '-'); };
    const auto skipDigits = [&] {
        const std::size_t from = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        return at - from;
    };
    sign();
    digits += skipDigits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits();
    }
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        sign();
        if (skipDigits() == 0)
            return false;
    }
    return at == text.size();
}

double valueOf(std::string_view field)
{
    return std::strtod(std::string(field).c_str(), nullptr);
}

// A unit of the last digit of a number printed to kCurveDigits digits; 0 for
// a shorter field, which is as exact as it reads.
double printedUnit(std::string_view number)
{
    const std::size_t e = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, e);
    const int exponent = e < number.size() ? std::atoi(std::string(number.substr(e + 1)).c_str()) : 0;
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const int fraction = static_cast<int>(mantissa.size() - std::min(point + 1, mantissa.size()));
    std::size_t significant = 0;
    for (char c : mantissa)
        significant += isDigit(c) && (significant > 0 || c != '0');
    return significant < kCurveDigits ? 0 : std::pow(10.0, exponent - fraction);
}

// The same CSV but for numeric fields, each within kCurveTolerance of the
// largest magnitude of its column in the recording, and the rounding of its
// last printed digit.
bool curvesMatch(std::string_view recorded, std::string_view now)
{
    std::vector<std::vector<std::string_view>> rows, others;
    for (std::string_view line : split(recorded, '\n'))
        rows.push_back(split(line, ','));
    for (std::string_view line : split(now, '\n'))
        others.push_back(split(line, ','));
    if (rows.size() != others.size())
        return false;
    std::vector<double> largest;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != others[r].size())
            return false;
        largest.resize(std::max(largest.size(), rows[r].size()));
        for (std::size_t i = 0; i < rows[r].size(); ++i)
            if (isNumber(rows[r][i]))
                largest[i] = std::max(largest[i], std::abs(valueOf(rows[r][i])));
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const std::string_view a = rows[r][i], b = others[r][i];
            if (a == b)
                continue;
            if (!isNumber(a) || !isNumber(b))
                return false;
            const double allowed = kCurveTolerance * largest[i] + std::max(printedUnit(a), printedUnit(b));
            if (!(std::abs(valueOf(a) - valueOf(b)) <= allowed))
                return false;
        }
    return true;
}

bool sameRun(const CorpusLine &line, const Recorded &recorded, const Finished &now)
{
    return recorded.status == now.status && recorded.err == now.err
           && (line.curve ? curvesMatch(recorded.out, now.out) : recorded.out == now.out);
}

std::string shortened(std::string_view text)
{
    constexpr std::size_t kWidth = 160;
    return text.size() <= kWidth ? std::string(text) : std::string(text.substr(0, kWidth)) + "…";
}

// The first lines from where the two texts part, each side's.
std::string firstDifference(const std::string &name, std::string_view recorded, std::string_view now)
{
    if (recorded == now)
        return {};
    const std::vector<std::string_view> a = split(recorded, '\n'), b = split(now, '\n');
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    std::string text = "  " + name + " from line " + std::to_string(first + 1) + ":\n";
    for (const auto &[mark, lines] : {std::pair{"    recorded| ", &a}, std::pair{"    now     | ", &b}})
        for (std::size_t i = first; i < std::min(lines->size(), first + kShownLines); ++i)
            text += mark + shortened((*lines)[i]) + "\n";
    return text;
}

std::string describe(const CorpusLine &line, const Recorded &recorded, const Finished &now)
{
    std::string text = "changed: " + std::string(line.curve ? kCurveMark : "") + line.key + "\n";
    if (recorded.status != now.status)
        text += "  exit " + std::to_string(recorded.status) + " recorded, " + std::to_string(now.status) + " now\n";
    return text + firstDifference("stdout", recorded.out, now.out) + firstDifference("stderr", recorded.err, now.err);
}

// Run without the variables the language is chosen by, but for the line's own.
Finished runLine(const CorpusLine &line)
{
    std::vector<std::string> unset{"LANGUAGE", "LANG"};
    for (char **variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (entry.starts_with("LC_"))
            unset.emplace_back(entry.substr(0, entry.find('=')));
    }
    if (line.environment.empty())
        return zentavo::test::runProgram(ZENTAVO_CALC_PATH, line.args, line.input, unset);
    std::vector<std::string> args = line.environment;
    args.push_back(ZENTAVO_CALC_PATH);
    args.insert(args.end(), line.args.begin(), line.args.end());
    return zentavo::test::runProgram("/usr/bin/env", args, line.input, unset);
}

const std::string kHowToRecord = "if the change is meant, record it: scripts/record-corpus.sh BUILD_DIR";

// ---- the corpus -------------------------------------------------------------------

class CorpusShard : public testing::TestWithParam<int> {};

TEST_P(CorpusShard, MatchesTheRecording)
{
    const std::vector<CorpusLine> lines = readCommands();
    const std::map<std::string, Recorded> recordings = readRecordings();
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kShards * kStride)) << "no corpus in " ZENTAVO_CORPUS_DIR;
    std::size_t compared = 0, changed = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < lines.size(); i += kShards * kStride) {
        const CorpusLine &line = lines[i];
        const auto recorded = recordings.find(line.key);
        if (recorded == recordings.end()) {
            ADD_FAILURE() << "not recorded: " << line.key << "\n" << kHowToRecord;
            continue;
        }
        const Finished now = runLine(line);
        ++compared;
        if (sameRun(line, recorded->second, now))
            continue;
        if (++changed <= kReportedPerShard)
            ADD_FAILURE() << describe(line, recorded->second, now);
    }
    EXPECT_EQ(changed, 0u) << changed << " of " << compared << " lines of this shard changed; " << kHowToRecord;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusShard, testing::Range(0, kShards),
                         [](const testing::TestParamInfo<int> &info) { return "Shard" + std::to_string(info.param); });

TEST(CorpusFiles, EveryLineHasOneRecordingAndEveryRecordingItsLine)
{
    const std::vector<CorpusLine> lines = readCommands();
    const std::map<std::string, Recorded> recordings = readRecordings();
    std::map<std::string, int> seen;
    for (const CorpusLine &line : lines) {
        EXPECT_EQ(++seen[line.key], 1) << "twice in commands.txt: " << line.key;
        EXPECT_TRUE(recordings.contains(line.key)) << "not recorded: " << line.key << "\n" << kHowToRecord;
    }
    for (const auto &[key, recorded] : recordings)
        EXPECT_TRUE(seen.contains(key)) << "recorded, but no longer in commands.txt: " << key << "\n" << kHowToRecord;
}

// ---- the corpus's own reading and comparing ---------------------------------------

struct ParseCase {
    const char *name;
    std::string_view text;
    bool curve;
    std::vector<std::string> environment, args;
    std::string input;
};

const ParseCase kParseCases[] = {
    {"Plain", "zentavo-calc check 8.2 0.082 33 100", false, {}, {"check", "8.2", "0.082", "33", "100"}, ""},
    {"NoArguments", "zentavo-calc", false, {}, {}, ""},
    {"Environment", "LANGUAGE=en LC_ALL=C zentavo-calc --help", false, {"LANGUAGE=en", "LC_ALL=C"}, {"--help"}, ""},
    {"QuotedWords",
     R"(zentavo-calc frequency "" "\t5" "150 " "a\"b\\c\x7f")",
     false,
     {},
     {"frequency", "", "\t5", "150 ", "a\"b\\c\x7f"},
     ""},
    {"QuotedProgramNameIsAnArgument", R"(zentavo-calc "zentavo-calc")", false, {}, {"zentavo-calc"}, ""},
    {"StandardInput",
     R"(zentavo-calc frequency --batch <"75\t2.49\r\n\xef\xbb\xbf")",
     false,
     {},
     {"frequency", "--batch"},
     "75\t2.49\r\n\xef\xbb\xbf"},
    {"Curve", "@curve zentavo-calc response 1 1 1 1", true, {}, {"response", "1", "1", "1", "1"}, ""},
};

std::ostream &operator<<(std::ostream &os, const ParseCase &c)
{
    return os << c.name;
}

class CorpusParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CorpusParse, ReadsTheWords)
{
    const ParseCase &c = GetParam();
    const CorpusLine line = parseLine(c.text);
    EXPECT_EQ(line.curve, c.curve);
    EXPECT_EQ(line.key, c.text.substr(c.curve ? kCurveMark.size() : 0));
    EXPECT_EQ(line.environment, c.environment);
    EXPECT_EQ(line.args, c.args);
    EXPECT_EQ(line.input, c.input);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorpusParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase> &info) { return info.param.name; });

TEST(CorpusParse, RefusesWhatItCannotRead)
{
    for (const std::string_view text :
         {"check 1 1 1 1", R"(zentavo-calc "open)", R"(zentavo-calc "\q")", R"(zentavo-calc <"in" more)"})
        EXPECT_THROW(parseLine(text), std::runtime_error) << text;
}

TEST(CorpusRecording, ReadsStreamsWithAndWithoutTheirLastNewline)
{
    RecordingReader reader("### zentavo-calc a\nexit 0\nstdout 4 bytes\nab\n\nstderr 0 bytes\n\n"
                           "### zentavo-calc b\nexit 64\nstdout 0 bytes\nstderr 3 bytes, no newline at end\nx\ny\n");
    const std::pair<std::string, Recorded> expected[] = {
        {"zentavo-calc a", {0, "ab\n\n", ""}},
        {"zentavo-calc b", {64, "", "x\ny"}},
    };
    for (const auto &[line, recorded] : expected) {
        ASSERT_FALSE(reader.atEnd());
        const auto [read, got] = reader.next();
        EXPECT_EQ(read, line);
        EXPECT_EQ(got.status, recorded.status);
        EXPECT_EQ(got.out, recorded.out);
        EXPECT_EQ(got.err, recorded.err);
    }
    EXPECT_TRUE(reader.atEnd());
}

struct CurveCase {
    const char *name;
    std::string recorded, now;
    bool same;
};

const std::string kCurve = "f_hz,gain_db\n10,-40.0000000000\n1000,6.02059991328\n100000,-40.0000000000\n";

const CurveCase kCurveCases[] = {
    {"Identical", kCurve, kCurve, true},
    // 1e-12 of the column's largest, 40 dB: 4e-11.
    {"LastDigitsOfTheColumnsScale", kCurve,
     "f_hz,gain_db\n10,-40.0000000000\n1000,6.02059991331\n100000,-40.00000000001\n", true},
    {"BeyondTheColumnsScale", kCurve, "f_hz,gain_db\n10,-40.0000000000\n1000,6.0205999134\n100000,-40.0000000000\n",
     false},
    {"ScaledByItsOwnColumn", kCurve,
     "f_hz,gain_db\n10.00000001,-40.0000000000\n1000,6.02059991328\n100000,-40.0000000000\n", true},
    {"HeaderChanged", kCurve, "f_hz,gain\n10,-40.0000000000\n1000,6.02059991328\n100000,-40.0000000000\n", false},
    {"FieldAdded", kCurve, "f_hz,gain_db\n10,-40.0000000000,1\n1000,6.02059991328\n100000,-40.0000000000\n", false},
    {"LineAdded", kCurve, kCurve + "1e6,-60\n", false},
    {"LastNewlineLost", kCurve, kCurve.substr(0, kCurve.size() - 1), false},
    {"NumberBecameText", kCurve, "f_hz,gain_db\n10,-40.0000000000\n1000,nan\n100000,-40.0000000000\n", false},
    {"ExponentForm", "t_s,v\n1e-04,-0.1\n", "t_s,v\n0.0001,-0.1\n", true},
    // 1e-12 of 18.5 is below a unit of the twelfth digit, 1e-10: the rounding may flip it.
    {"LastPrintedDigitFlips", "t_s,v\n0,-16.7043214807\n1,18.5\n", "t_s,v\n0,-16.7043214808\n1,18.5\n", true},
    {"TwoUnitsOfTheLastPrintedDigit", "t_s,v\n0,-16.7043214807\n1,18.5\n", "t_s,v\n0,-16.7043214809\n1,18.5\n", false},
    {"FlipIntoFewerDigits", "t_s,v\n0,1.23456789011e-05\n", "t_s,v\n0,1.2345678901e-05\n", true},
    {"FlipOfTheShorterField", "t_s,v\n0,1.2345678901e-05\n", "t_s,v\n0,1.23456789011e-05\n", true},
    // A shortest decimal of a time is exact as it reads: no unit of slack.
    {"ShortFieldHasNoSlack", "t_s,v\n0.5,1\n", "t_s,v\n0.50000000001,1\n", false},
};

std::ostream &operator<<(std::ostream &os, const CurveCase &c)
{
    return os << c.name;
}

class CorpusCurve : public testing::TestWithParam<CurveCase> {};

TEST_P(CorpusCurve, NumbersWithinTheirColumnsTolerance)
{
    const CurveCase &c = GetParam();
    EXPECT_EQ(curvesMatch(c.recorded, c.now), c.same);
    const Finished now{0, c.now, ""};
    const Recorded recorded{0, c.recorded, ""};
    CorpusLine line = parseLine("zentavo-calc response 1 1 1 1");
    EXPECT_EQ(sameRun(line, recorded, now), c.recorded == c.now) << "exact unless marked";
    line.curve = true;
    EXPECT_EQ(sameRun(line, recorded, now), c.same);
    EXPECT_FALSE(sameRun(line, recorded, {1, c.now, ""})) << "the exit status stays exact";
    EXPECT_FALSE(sameRun(line, recorded, {0, c.now, "x"})) << "stderr stays exact";
}

INSTANTIATE_TEST_SUITE_P(Cases, CorpusCurve, testing::ValuesIn(kCurveCases),
                         [](const testing::TestParamInfo<CurveCase> &info) { return info.param.name; });

TEST(CorpusDescribe, NamesTheLineAndItsFirstDifferingLines)
{
    const CorpusLine line = parseLine("zentavo-calc check 1 1 1 1");
    const Recorded recorded{0, "a\nb\nc\n", ""};
    const std::string text = describe(line, recorded, {2, "a\nB\nc\n", "Floating point overflow\n"});
    EXPECT_EQ(text, "changed: zentavo-calc check 1 1 1 1\n"
                    "  exit 0 recorded, 2 now\n"
                    "  stdout from line 2:\n"
                    "    recorded| b\n    recorded| c\n    recorded| \n"
                    "    now     | B\n    now     | c\n    now     | \n"
                    "  stderr from line 1:\n"
                    "    recorded| \n"
                    "    now     | Floating point overflow\n    now     | \n");
}

}  // namespace corpus_test
