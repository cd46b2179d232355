// zentavo-calc parts and cascade --svg FILE: the schematic of the parts the
// command reports, read back from the file, and the write's failures.
#include "circuit/filter.h"
#include "circuit/schematic.h"
#include "circuit/units.h"
#include "tests/cli/run_calc.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <string>
#include <vector>

namespace svg_option_test {

using namespace zentavo::circuit;
using testing::HasSubstr;
using zentavo::test::Finished;
using zentavo::test::readFile;
using zentavo::test::TempFolder;

Finished runIn(const char *language, std::vector<std::string> args)
{
    args.insert(args.begin(), {std::string("LANGUAGE=") + language, ZENTAVO_CALC_PATH});
    return zentavo::test::runProgram("/usr/bin/env", args);
}

// A text of the drawing and where its anchor lies.
struct ShownText {
    std::string text;
    double x, y;
};

std::vector<ShownText> textsOf(const QByteArray &svg)
{
    std::vector<ShownText> texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("text"))
            continue;
        const double x = xml.attributes().value(QLatin1String("x")).toDouble();
        const double y = xml.attributes().value(QLatin1String("y")).toDouble();
        texts.push_back({xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString(), x, y});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

// The parts the JSON reports, in signal order.
std::vector<Section> reportedParts(const nlohmann::json &json)
{
    const auto parts = [](const nlohmann::json &p) {
        return equalCapacitors(p["r1"].get<double>(), p["r2"].get<double>(), p["r3"].get<double>(),
                               p["c"].get<double>());
    };
    if (!json.contains("stage"))
        return {parts(json["parts"])};
    std::vector<Section> stages;
    for (const nlohmann::json &stage : json["stage"])
        stages.push_back(parts(stage["parts"]));
    return stages;
}

struct SvgCase {
    const char *name;
    std::vector<std::string> args;
    std::size_t stages;
};

void PrintTo(const SvgCase &c, std::ostream *os)
{
    *os << c.name;
}

const SvgCase kSvgCases[] = {
    {"parts", {"parts", "E24", "900", "1100", "1", "10", "10"}, 1},
    {"cascade_of_one", {"cascade", "butterworth", "1", "900", "1100", "1", "10"}, 1},
    {"cascade_of_three", {"cascade", "butterworth", "3", "900", "1100", "1", "10"}, 3},
    {"cascade_of_five_best_order",
     {"cascade", "chebyshev:0.5", "5", "9000", "11000", "2", "4.7", "--order", "best"},
     5},
};

class SvgOption : public testing::TestWithParam<SvgCase> {
protected:
    TempFolder m_folder;
};

TEST_P(SvgOption, WritesTheDrawingOfTheReportedPartsAndLeavesTheReportAlone)
{
    const SvgCase &c = GetParam();
    const std::string file = m_folder.path(QStringLiteral("drawing.svg")).toStdString();
    std::vector<std::string> args = c.args;
    const Finished plain = runIn("hu", args);
    args.insert(args.end(), {"--svg", file});
    const Finished drawn = runIn("hu", args);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.out, plain.out);
    EXPECT_EQ(drawn.err, plain.err);

    args.push_back("--json");
    const Finished json = runIn("hu", args);
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<Section> parts = reportedParts(nlohmann::json::parse(json.out));
    ASSERT_EQ(parts.size(), c.stages);

    const QByteArray svg = readFile(QString::fromStdString(file));
    // The window's drawing of the same parts, byte for byte.
    const std::string expected = schematicSvg(layoutSchematic(schematicStages(parts), {}));
    EXPECT_EQ(svg.toStdString(), expected);

    const std::vector<ShownText> texts = textsOf(svg);
    const auto find = [&](const std::string &text) { return std::ranges::find(texts, text, &ShownText::text); };
    EXPECT_NE(find("BE"), texts.end());
    EXPECT_NE(find("KI"), texts.end());
    for (const Section &p : parts) {
        for (const auto &[name, unit] :
             {std::pair{"R1", "\u03a9"}, {"R2", "\u03a9"}, {"R3", "\u03a9"}, {"C1", "F"}, {"C2", "F"}})
            EXPECT_NE(find(std::string(name) + " " + siText(p[name], unit)), texts.end()) << name;
    }
    // Stage captions in signal order: along a row, then down to the next.
    if (c.stages > 1) {
        for (std::size_t i = 1; i < c.stages; ++i) {
            const auto before = find(std::to_string(i) + ". fokozat"),
                       after = find(std::to_string(i + 1) + ". fokozat");
            ASSERT_NE(before, texts.end());
            ASSERT_NE(after, texts.end());
            EXPECT_TRUE(after->y > before->y || (after->y == before->y && after->x > before->x)) << "stage " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, SvgOption, testing::ValuesIn(kSvgCases),
                         [](const testing::TestParamInfo<SvgCase> &info) { return std::string(info.param.name); });

TEST(SvgOptionWords, AreInTheUsersLanguage)
{
    TempFolder folder;
    const std::string file = folder.path(QStringLiteral("drawing.svg")).toStdString();
    const Finished run = runIn("en", {"cascade", "bessel", "2", "900", "1100", "1", "10", "--svg", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<ShownText> texts = textsOf(readFile(QString::fromStdString(file)));
    for (const char *word : {"in", "out", "Stage 1", "Stage 2"})
        EXPECT_NE(std::ranges::find(texts, std::string(word), &ShownText::text), texts.end()) << word;
}

TEST(SvgOptionFile, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    TempFolder folder;
    const QString file = folder.path(QStringLiteral("drawing.svg"));
    ASSERT_TRUE(zentavo::test::writeFile(file, "old"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    const Finished run = runIn("hu", {"parts", "E24", "900", "1100", "1", "10", "10", "--svg", file.toStdString()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(file).startsWith("<?xml"));
    const QFile::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(file) & ~user, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QDir(folder.path({})).entryList(QDir::Files), QStringList{QStringLiteral("drawing.svg")});
}

// The write's failures: exit 74, the reason, nothing on standard output, an
// existing file as it was and no temporary file left. A locked folder or
// file is written as nobody when the test runs as root, who may write anything.
enum class Locked { Nothing, Folder, File };

struct FailureCase {
    const char *name;
    const char *file;  // in the test's folder unless absolute
    const char *reason;
    Locked locked;
    bool existing;  // an old file "old" is there before
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

const FailureCase kFailures[] = {
    {"full_disk", "/dev/full", "No space left on device", Locked::Nothing, false},
    {"missing_folder", "missing/drawing.svg", "No such file or directory", Locked::Nothing, false},
    {"a_folder", ".", "Is a directory", Locked::Nothing, false},
    {"read_only_folder", "locked/drawing.svg", "Permission denied", Locked::Folder, true},
    {"read_only_folder_no_file_yet", "locked/drawing.svg", "Permission denied", Locked::Folder, false},
    {"read_only_file", "locked/drawing.svg", "Permission denied", Locked::File, true},
};

class SvgWriteFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SvgWriteFailure, Exits74WithTheReasonAndLeavesTheOldFile)
{
    const FailureCase &c = GetParam();
    TempFolder folder;
    // Others may enter: nobody runs the locked cases.
    ASSERT_TRUE(QFile::setPermissions(folder.path({}),
                                      QFile::permissions(folder.path({})) | QFile::ReadOther | QFile::ExeOther));
    const QString file = c.file[0] == '/' ? QString::fromLatin1(c.file) : folder.path(QLatin1String(c.file));
    const QString parent = QFileInfo(file).absolutePath();
    std::vector<std::string> args{"parts", "E24", "900", "1100", "1", "10", "10", "--svg", file.toStdString()};
    const QFile::Permissions enter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    if (c.locked != Locked::Nothing) {
        ASSERT_TRUE(QDir().mkpath(parent));
        // Nobody may write into the folder unless the file alone is locked.
        ASSERT_TRUE(QFile::setPermissions(
            parent, c.locked == Locked::File ? enter | QFile::WriteOwner | QFile::WriteOther : enter));
        if (::geteuid() == 0)
            args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", ZENTAVO_CALC_PATH});
    }
    if (c.existing) {
        ASSERT_TRUE(QFile::setPermissions(parent, QFile::permissions(parent) | QFile::WriteOwner));
        ASSERT_TRUE(zentavo::test::writeFile(file, "old"));
        // A locked folder's file may be written in place but not replaced; a locked file not at all.
        const QFile::Permissions mode = QFile::ReadOwner | QFile::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(file, c.locked == Locked::File ? mode : mode | QFile::WriteOther));
        if (c.locked == Locked::Folder) {
            ASSERT_TRUE(QFile::setPermissions(parent, enter));
        }
    }
    const bool asNobody = c.locked != Locked::Nothing && ::geteuid() == 0;
    const Finished run = asNobody ? zentavo::test::runProgram("/usr/bin/setpriv", args) : runIn("hu", args);
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("zentavo-calc: cannot write " + file.toStdString() + ": " + c.reason));
    if (c.locked != Locked::Nothing) {
        const QStringList left = QDir(parent).entryList(QDir::Files);
        if (c.existing) {
            EXPECT_EQ(readFile(file), "old");
            EXPECT_EQ(left, QStringList{QStringLiteral("drawing.svg")});
        } else {
            EXPECT_EQ(left, QStringList{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SvgWriteFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(SvgOptionUsage, NeedsAFileAndBelongsToTheDesigningCommands)
{
    const Finished missing = runIn("hu", {"parts", "E24", "900", "1100", "1", "10", "10", "--svg"});
    EXPECT_EQ(missing.status, 64);
    EXPECT_THAT(missing.err, HasSubstr("--svg needs a value"));
    const Finished check = runIn("hu", {"check", "75", "2.49", "150", "330", "--svg", "/tmp/never.svg"});
    EXPECT_EQ(check.status, 64);
    EXPECT_THAT(check.err, HasSubstr("check has no option \"--svg\""));
}

}  // namespace svg_option_test
