// zentavo-calc --batch fed one long line through a pipe, which hands it over
// in 64 KiB pieces: the time should grow in proportion to the line.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

// Runs the batch on one line of `megabytes` MB of spaces before a valid
// line's fields; returns how many bytes it answered.
std::size_t answerLongLine(const std::string &line)
{
    int toCalc[2], fromCalc[2];
    if (::pipe(toCalc) != 0 || ::pipe(fromCalc) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toCalc[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromCalc[1], 1);
    for (int fd : {toCalc[0], toCalc[1], fromCalc[0], fromCalc[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::string program = ZENTAVO_CALC_PATH, page = "frequency", batch = "--batch";
    char *argv[] = {program.data(), page.data(), batch.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ZENTAVO_CALC_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toCalc[0]);
    ::close(fromCalc[1]);
    if (spawned != 0)
        return 0;
    std::thread writer([&line, fd = toCalc[1]] {
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t wrote = ::write(fd, line.data() + done, line.size() - done);
            if (wrote <= 0)
                break;
            done += static_cast<std::size_t>(wrote);
        }
        ::close(fd);
    });
    std::size_t answered = 0;
    char chunk[256];
    for (ssize_t got; (got = ::read(fromCalc[0], chunk, sizeof chunk)) > 0;)
        answered += static_cast<std::size_t>(got);
    writer.join();
    ::close(fromCalc[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return answered;
}

void longLineFromAPipe(benchmark::State &state)
{
    const std::string line = std::string(static_cast<std::size_t>(state.range(0)) << 20, ' ') + "75\t2.49\t150\t330\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(answerLongLine(line));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
}

BENCHMARK(longLineFromAPipe)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
