// A save killed at any moment leaves the settings file whole: the old ten
// values or the new ones, never a mixture or a torn file.
#include "settings/settings.h"
#include "tests/support/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using zentavo::settings::Settings;
using zentavo::test::readFile;

// Large texts, so that a save takes long enough to be hit while writing.
Settings large()
{
    Settings value;
    for (std::size_t i = 0; i < value.edits.size(); ++i)
        value.edits[i] = QString(30'000, QChar(u'a' + int(i))) + QStringLiteral(" ő ");
    value.tab = 1;
    return value;
}

std::size_t threadCount()
{
    return std::size_t(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Saves `b` and `a` by turns until killed, writing a byte to `progress`
// after each save.
[[noreturn]] void saveForever(const QString &path, const Settings &a, const Settings &b, int progress)
{
    try {
        for (;;) {
            for (const Settings *value : {&b, &a}) {
                zentavo::settings::save(path, *value);
                if (::write(progress, "s", 1) != 1)
                    _exit(1);
            }
        }
    } catch (...) {
        _exit(1);
    }
}

// Reads `count` progress bytes; false when they do not come within the
// deadline, which only a hung child misses.
bool awaitSaves(int progress, int count)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    for (char byte = 0; count > 0; --count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{progress, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0 || ::read(progress, &byte, 1) != 1)
            return false;
    }
    return true;
}

// The kill comes after a random number of the child's saves, a random part
// of a save's time later: whatever the machine's speed, it finds either
// value in the file and lands in the middle of writes.
TEST(CrashSafeSave, KilledWhileSavingLeavesTheOldOrTheNewFile)
{
    // A forked child of a threaded process could deadlock on a lock another
    // thread held.
    ASSERT_EQ(threadCount(), 1u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zentavo.ini"));
    const Settings small, big = large();
    zentavo::settings::save(path, big);
    const QByteArray bigBytes = readFile(path);
    zentavo::settings::save(path, small);
    const QByteArray smallBytes = readFile(path);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> savesFirst(1, 2);
    int smallSeen = 0, bigSeen = 0;
    for (int kill = 0; kill < 100; ++kill) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(progress[0]);
            saveForever(path, small, big, progress[1]);
        }
        ::close(progress[1]);
        const bool saved = awaitSaves(progress[0], savesFirst(random));
        // One more save's time, as this machine takes it now.
        QElapsedTimer oneSave;
        oneSave.start();
        const bool savedAgain = saved && awaitSaves(progress[0], 1);
        std::this_thread::sleep_for(
            std::chrono::nanoseconds(std::uniform_int_distribution<qint64>(0, oneSave.nsecsElapsed())(random)));
        ::kill(child, SIGKILL);
        ::close(progress[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(savedAgain) << "the saving child reported no progress";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        const QByteArray now = readFile(path);
        ASSERT_TRUE(now == smallBytes || now == bigBytes)
            << "kill " << kill << ": a file of " << now.size() << " bytes";
        const Settings loaded = zentavo::settings::load(path);
        ASSERT_TRUE(loaded == small || loaded == big) << "kill " << kill;
        (loaded == small ? smallSeen : bigSeen) += 1;
    }
    // Both turns were hit, so the kills fell across whole saves.
    EXPECT_GT(smallSeen, 0);
    EXPECT_GT(bigSeen, 0);
    RecordProperty("small_seen", smallSeen);
    RecordProperty("big_seen", bigSeen);
    // What the kills left behind: QSaveFile's unfinished temporary files.
    RecordProperty("stale_files", int(QDir(dir.path()).entryList(QDir::Files).size()) - 1);
}

}  // namespace
