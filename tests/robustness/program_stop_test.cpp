// The real program told to stop by a signal keeps the user's texts: SIGTERM
// or SIGHUP saves them like a close, at whatever moment it comes; SIGKILL,
// even in the middle of that save, leaves the previous file whole.
#include "settings/settings.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;
using zentavo::settings::Settings;
using zentavo::test::ProgramCopy;
using zentavo::test::readFile;

constexpr auto kStartLimit = 20s;  // a sanitizer build starts slowly
constexpr auto kEndLimit = 10s;

// Odd texts, a foreign section and a comment; no "Edit9" and no "Tab", so a
// save shows itself by adding them.
const QByteArray kStored = "; the user's own line\r\n[Other]\r\nKey=kept\r\n\r\n"
                           "[Edit]\r\nEdit1=12\r\nEdit2=2,49\r\nEdit3=\" 7 \"\r\nEdit4=árvíz\r\n"
                           "Edit5=a=b\r\nEdit6=\r\nEdit7='q'\r\nEdit8=ab c\r\n";
// The same with a text whose page faults when the window loads it, so the
// error box is open when the signal comes.
const QByteArray kStoredFaulting = QByteArray(kStored).replace("Edit1=12", "Edit1=1e400");

Settings storedSettings(const QByteArray &file)
{
    Settings value;
    value.edits = {file.contains("1e400") ? "1e400" : "12", "2,49", " 7 ", "árvíz", "a=b", "", "q", "ab c", "100"};
    return value;
}

bool wasSaved(const QByteArray &file)
{
    return file.contains("\r\nEdit9=100\r\n") && file.contains("\r\nTab=0\r\n");
}

void expectKeptAround(const QByteArray &file)
{
    EXPECT_TRUE(file.startsWith("; the user's own line\r\n[Other]\r\nKey=kept\r\n\r\n")) << file.toStdString();
}

void expectCleanEnd(ProgramCopy &program)
{
    ASSERT_TRUE(program.waitForEnd(kEndLimit));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0) << program.process().readAllStandardError().toStdString();
}

class StopSignal : public testing::TestWithParam<int> {};

TEST_P(StopSignal, AfterLoadingSavesTheTexts)
{
    ProgramCopy program(ZENTAVO_PROGRAM, kStored);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitUntilCatching(GetParam(), kStartLimit));
    program.signal(GetParam());
    expectCleanEnd(program);

    const QByteArray saved = readFile(program.settingsFile());
    EXPECT_TRUE(wasSaved(saved)) << saved.toStdString();
    expectKeptAround(saved);
    EXPECT_TRUE(zentavo::settings::load(program.settingsFile()) == storedSettings(kStored));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Hup");
                         });

// While the start-up's error box waits for its OK nothing can have been
// typed; a stop then may end the program without a save, but never loses or
// changes the stored texts.
TEST(StopSignal, WithTheStartUpErrorBoxOpenKeepsTheTexts)
{
    ProgramCopy program(ZENTAVO_PROGRAM, kStoredFaulting);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitUntilLoaded(kStartLimit));
    std::this_thread::sleep_for(300ms);  // the box is up
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForEnd(kEndLimit));

    const QByteArray after = readFile(program.settingsFile());
    EXPECT_TRUE(after == kStoredFaulting || wasSaved(after)) << after.toStdString();
    EXPECT_TRUE(zentavo::settings::load(program.settingsFile()) == storedSettings(kStoredFaulting));
}

// From the start of the process to a little past the load, spread over the
// runs: a signal before the texts are in the window must not save the
// defaults over them.
TEST(EarlyStopSignal, NeverLosesTheStoredTexts)
{
    std::mt19937 random(std::random_device{}());
    std::chrono::milliseconds loadedAfter = 300ms;
    int savedRuns = 0;
    for (int run = 0; run < 8; ++run) {
        ProgramCopy program(ZENTAVO_PROGRAM, kStored);
        QElapsedTimer sinceStart;
        ASSERT_TRUE(program.start());
        sinceStart.start();
        if (run == 0) {
            ASSERT_TRUE(program.waitUntilCatching(SIGTERM, kStartLimit));
            loadedAfter = std::chrono::milliseconds(sinceStart.elapsed());
        } else {
            std::this_thread::sleep_for(std::uniform_int_distribution<int>(0, int(loadedAfter.count()) + 50)(random)
                                        * 1ms);
        }
        program.signal(SIGTERM);
        ASSERT_TRUE(program.waitForEnd(kEndLimit));

        const QByteArray after = readFile(program.settingsFile());
        EXPECT_TRUE(after == kStored || wasSaved(after)) << "run " << run << ":\n" << after.toStdString();
        EXPECT_TRUE(zentavo::settings::load(program.settingsFile()) == storedSettings(kStored))
            << "run " << run << " after " << sinceStart.elapsed() << " ms:\n"
            << after.toStdString();
        savedRuns += wasSaved(after);
    }
    RecordProperty("runs_that_saved", savedRuns);
}

TEST(KillSignal, LeavesThePreviousFileWhole)
{
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 6; ++run) {
        ProgramCopy program(ZENTAVO_PROGRAM, kStored);
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitUntilLoaded(kStartLimit));
        // Half the runs are killed while the stop signal's save is under way.
        const bool midSave = run % 2 == 1;
        if (midSave)
            program.signal(SIGTERM);
        std::this_thread::sleep_for(std::uniform_int_distribution<int>(0, 3000)(random) * 1us);
        program.signal(SIGKILL);
        ASSERT_TRUE(program.waitForEnd(kEndLimit));

        const QByteArray after = readFile(program.settingsFile());
        if (midSave) {
            EXPECT_TRUE(after == kStored || wasSaved(after)) << after.toStdString();
        } else {
            EXPECT_EQ(program.process().exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(after, kStored);
        }
        EXPECT_TRUE(zentavo::settings::load(program.settingsFile()) == storedSettings(kStored));
    }
}

}  // namespace
