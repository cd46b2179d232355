// zentavo-calc --batch fed one long line through a pipe, which hands it over
// in 64 KiB pieces: the time should grow in proportion to the line.
#include "tests/support/process.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Runs the batch on `line`; returns how many bytes it answered.
std::size_t answerLongLine(const std::string &line)
{
    return zentavo::test::runProgramThroughPipes(ZENTAVO_CALC_PATH, {"frequency", "--batch"}, line).out.size();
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
