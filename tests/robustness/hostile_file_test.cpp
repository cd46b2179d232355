// Settings files no program of ours wrote: huge, binary, one endless line,
// thousands of sections, millions of lines. Loading gets the defaults or what
// can be read; a save over such a file writes one that loads back exactly;
// the program starts with one and keeps every text it read. How long each
// takes is measured by bench/settings_bench, not judged here.
#include "settings/settings.h"
#include "tests/support/files.h"
#include "tests/support/hostile_files.h"
#include "tests/support/process.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>

namespace zentavo::test {
void PrintTo(const HostileFile &file, std::ostream *out)
{
    *out << file.name;
}
}  // namespace zentavo::test

namespace {

using namespace std::chrono_literals;
using zentavo::settings::Settings;
using zentavo::test::HostileFile;
using zentavo::test::knownSettings;
using zentavo::test::readFile;
using zentavo::test::writeFile;

// Only against a program that hangs; a sanitizer build on a busy machine
// takes seconds for what takes milliseconds otherwise.
constexpr auto kDeadline = 120s;

bool holdsLineBreak(const Settings &value)
{
    return std::any_of(value.edits.begin(), value.edits.end(),
                       [](const QString &text) { return text.contains(u'\n') || text.contains(u'\r'); });
}

class Hostile : public testing::TestWithParam<HostileFile> {};

TEST_P(Hostile, LoadsAndSavesASaneFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zentavo.ini"));
    ASSERT_TRUE(writeFile(path, GetParam().bytes()));

    const Settings loaded = zentavo::settings::load(path);
    if (GetParam().loads) {
        EXPECT_TRUE(loaded == *GetParam().loads);
    }
    EXPECT_FALSE(holdsLineBreak(loaded));

    zentavo::settings::save(path, knownSettings());
    EXPECT_TRUE(zentavo::settings::load(path) == knownSettings());
    const QByteArray saved = readFile(path);
    zentavo::settings::save(path, knownSettings());
    EXPECT_TRUE(readFile(path) == saved) << "saving the same again changed the file";
}

// Every text the window can read comes back whole; a page index it does not
// have shows the Frequency page.
TEST_P(Hostile, TheProgramStartsWithItAndKeepsEveryText)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("zentavo.ini"));
    const QByteArray bytes = GetParam().bytes();
    ASSERT_TRUE(writeFile(copy, bytes));
    const Settings readable = zentavo::settings::load(copy);

    zentavo::test::ProgramCopy program(ZENTAVO_PROGRAM, bytes);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitUntilCatching(SIGTERM, kDeadline));
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForEnd(kDeadline));
    EXPECT_EQ(program.process().exitCode(), 0) << program.process().readAllStandardError().toStdString();

    const Settings saved = zentavo::settings::load(program.settingsFile());
    EXPECT_TRUE(saved.edits == readable.edits);
    EXPECT_EQ(saved.tab, readable.tab == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Files, Hostile, testing::ValuesIn(zentavo::test::hostileFiles()),
                         [](const testing::TestParamInfo<HostileFile> &info) { return std::string(info.param.name); });

}  // namespace
