// How long hostile settings files take: to load, to save over, and for the
// real program (offscreen) to be ready with one, i.e. from its start to the
// texts in the window, both pages calculated and its stop handlers in place.
// Prints one table row per file; the medians of a few runs each.
#include "settings/settings.h"
#include "tests/support/files.h"
#include "tests/support/hostile_files.h"
#include "tests/support/process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zentavo::test::HostileFile;
using zentavo::test::ProgramCopy;

constexpr int kRuns = 5;
constexpr int kProgramRuns = 3;

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double millisecondsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of `kRuns` timed calls of `measured`; `prepare` runs before each, untimed.
double medianMilliseconds(const std::function<void()> &prepare, const std::function<void()> &measured)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        measured();
        times.push_back(millisecondsSince(timer));
    }
    return median(times);
}

// From the program's start until it is ready with `bytes` as its settings
// file, then stopped the ordinary way; negative when it never got ready.
double millisecondsToReady(const QByteArray &bytes)
{
    ProgramCopy program(ZENTAVO_PROGRAM, bytes);
    QElapsedTimer timer;
    timer.start();
    if (!program.start() || !program.waitUntilCatching(SIGTERM, 60s))
        return -1;
    const double ready = millisecondsSince(timer);
    program.signal(SIGTERM);
    return program.waitForEnd(60s) ? ready : -1;
}

void measure(const char *name, const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zentavo.ini"));
    const auto writeHostile = [&] {
        if (!zentavo::test::writeFile(path, bytes)) {
            std::fprintf(stderr, "settings_bench: cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    };
    writeHostile();

    const double load = medianMilliseconds([] {}, [&] { zentavo::settings::load(path); });
    const double save =
        medianMilliseconds(writeHostile, [&] { zentavo::settings::save(path, zentavo::test::knownSettings()); });
    // What the save cannot avoid: writing its result safely (QSaveFile syncs it to disk).
    const QByteArray result = zentavo::test::readFile(path);
    const double write = medianMilliseconds([] {},
                                            [&] {
                                                QSaveFile file(path);
                                                file.open(QIODevice::WriteOnly);
                                                file.write(result);
                                                file.commit();
                                            });
    std::vector<double> ready;
    for (int run = 0; run < kProgramRuns; ++run)
        ready.push_back(millisecondsToReady(bytes));
    std::printf("| %-31s | %6.2f | %8.1f | %8.1f | %13.1f | %9.1f |\n", name, double(bytes.size()) / (1 << 20), load,
                save, write, median(ready));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("| %-31s | %6s | %8s | %8s | %13s | %9s |\n", "settings file", "MiB", "load ms", "save ms",
                "write+sync ms", "ready ms");
    std::printf("|---------------------------------|--------|----------|----------|---------------|-----------|\n");
    measure("OrdinaryFile", zentavo::test::editSection(zentavo::test::knownSettings()));
    for (const HostileFile &file : zentavo::test::hostileFiles())
        measure(file.name, file.bytes());
    return 0;
}
