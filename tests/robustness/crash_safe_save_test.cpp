// A save killed at any moment leaves the settings file whole: the old ten
// values or the new ones, never a mixture or a torn file.
#include "files.h"
#include "settings/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using zentavo::robustness::contents;
using zentavo::settings::Settings;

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

// Saves `a` and `b` by turns until killed.
[[noreturn]] void saveForever(const QString &path, const Settings &a, const Settings &b)
{
    try {
        for (;;) {
            zentavo::settings::save(path, b);
            zentavo::settings::save(path, a);
        }
    } catch (...) {
        _exit(1);
    }
}

TEST(CrashSafeSave, KilledWhileSavingLeavesTheOldOrTheNewFile)
{
    // A forked child of a threaded process could deadlock on a lock another
    // thread held.
    ASSERT_EQ(threadCount(), 1u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zentavo.ini"));
    const Settings small, big = large();
    QElapsedTimer timer;
    timer.start();
    zentavo::settings::save(path, big);
    const QByteArray bigBytes = contents(path);
    zentavo::settings::save(path, small);
    const QByteArray smallBytes = contents(path);
    const auto cycle = std::chrono::nanoseconds(timer.nsecsElapsed());

    std::mt19937 random(std::random_device{}());
    // The child saves without a pause, so any moment after its start falls
    // inside a save.
    std::uniform_int_distribution<long long> delay(0, cycle.count());
    int smallSeen = 0, bigSeen = 0;
    timer.restart();
    for (int kill = 0; kill < 200 && timer.elapsed() < 8000; ++kill) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
            saveForever(path, small, big);
        std::this_thread::sleep_for(std::chrono::nanoseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        const QByteArray now = contents(path);
        ASSERT_TRUE(now == smallBytes || now == bigBytes) << "kill " << kill << ": a file of " << now.size() << " bytes";
        const Settings loaded = zentavo::settings::load(path);
        ASSERT_TRUE(loaded == small || loaded == big) << "kill " << kill;
        (loaded == small ? smallSeen : bigSeen) += 1;
    }
    // Both turns were hit, so the kills fell across whole saves.
    EXPECT_GT(smallSeen, 0);
    EXPECT_GT(bigSeen, 0);
    RecordProperty("kills", smallSeen + bigSeen);
    RecordProperty("save_cycle_microseconds", int(cycle.count() / 1000));
    // What the kills left behind: QSaveFile's unfinished temporary files.
    RecordProperty("stale_files", int(QDir(dir.path()).entryList(QDir::Files).size()) - 1);
}

} // namespace
