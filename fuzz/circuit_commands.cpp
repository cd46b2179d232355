// The built-filter commands on arbitrary arguments: no crash, no hang, an
// exit status from the documented set, a message with every refusal, and
// no figure written as infinity or NaN.
#include "cli/circuit_command.h"
#include "fuzz/lines.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// New commands go last, so that the seeds' first bytes keep their commands.
constexpr std::array<std::string_view, 6> kCommands{"parts", "check", "response", "netlist", "cascade", "step"};
constexpr std::size_t kMaxArguments = 16;

void check(bool condition, const char *what, std::string_view command)
{
    if (condition)
        return;
    std::fprintf(stderr, "circuit command property broken: %s (command %.*s)\n", what, int(command.size()),
                 command.data());
    std::abort();
}

bool hasNonFinite(std::string_view text)
{
    for (std::string_view bad : {"inf\n", "inf,", "inf ", "nan", "NaN", "Infinity"})
        if (text.find(bad) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

// The first byte picks the command; then "\n"-separated arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view command = kCommands[data[0] % kCommands.size()];
    std::size_t count = 1;
    for (std::size_t i = 1; i < size; ++i)
        count += data[i] == '\n';
    if (count > kMaxArguments)
        return 0;
    const zentavo::fuzz::Lines lines(data + 1, size - 1, count);
    std::vector<std::string_view> args;
    for (std::size_t i = 0; i < count; ++i)
        args.push_back(lines[i]);
    if (size == 1)
        args.clear();

    zentavo::cli::CommandOutput output = zentavo::cli::runCircuitCommand(command, args);
    if (output.rows) {
        zentavo::cli::BlockWriter kept;
        output.rows(kept);
        output.out += kept.take();
    }
    const int status = output.status;
    check(status == 0 || status == 1 || status == 2 || status == 64, "exit status", command);
    if (status == 0) {
        check(!output.out.empty(), "results without output", command);
        check(output.err.empty(), "results with a message", command);
        check(!hasNonFinite(output.out), "a figure that is not finite", command);
    } else {
        check(output.out.empty(), "output with a refusal", command);
        check(!output.err.empty(), "a refusal without a reason", command);
        check(output.err.size() < 4096, "a message longer than its arguments deserve", command);
    }
    return 0;
}
