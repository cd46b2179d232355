// zentavo-calc: the calculator's two pages and the built filter from the
// command line, for scripting and checking.
#include "batch.h"
#include "circuit_command.h"
#include "exit_status.h"
#include "page_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zentavo::PageOutcome;
using zentavo::cli::kCleared;
using zentavo::cli::kFault;
using zentavo::cli::kResults;
using zentavo::cli::kUsage;
using zentavo::cli::PageCommand;

std::string Usage()
{
    return "Usage:\n" + zentavo::cli::PageSynopses() + zentavo::cli::CircuitSynopses()
           + "\n"
             "Calculates a page of the Zentavo filter calculator from its field texts\n"
             "(R1, R2, R3 in kohm and C in nF; band edges FL, FH in Hz, GAIN, C in nF, Q)\n"
             "and prints each result's caption and text, one per line.\n"
             "With --batch, reads lines of TAB-separated field texts from standard input\n"
             "and writes one line for each: \"cleared\", \"ok\" TAB text..., \"fault\" TAB\n"
             "fault-text TAB text written before the fault..., or \"error\" TAB problem.\n"
             "\n"
             "The built filter: parts picks standard resistors (SERIES E6 ... E192) for the\n"
             "Components page's design, check takes the parts as built; both give the\n"
             "figures, the worst case and the spread over the tolerances (percent), and\n"
             "what an op-amp of the given gain-bandwidth does (default 3 MHz). response\n"
             "writes the response as CSV (ideal op-amp unless --gbw), netlist an ngspice\n"
             "netlist.\n"
             "\n"
             "Exit status: 0 results, 1 the page clears (no such filter), 2 a fault,\n"
             "64 a usage error; with --batch, 0 once every line is answered, 74 when\n"
             "input or output fails.\n";
}

int UsageError(const std::string &problem)
{
    std::fprintf(stderr, "zentavo-calc: %s\n%s", problem.c_str(), Usage().c_str());
    return kUsage;
}

int CalculateOnce(const PageCommand &page, std::span<const std::string_view> fields)
{
    const PageOutcome outcome = page.calculate(fields);
    std::string lines;
    for (std::size_t i = 0; i < outcome.written; ++i)
        lines.append(page.captions[i]).append(" ").append(outcome.texts[i]).append("\n");
    std::fputs(lines.c_str(), stdout);

    switch (outcome.state) {
    case PageOutcome::State::Results:
        return kResults;
    case PageOutcome::State::Cleared:
        std::fprintf(stderr, "The page clears because %s.\n",
                     zentavo::cli::ClearReason(page, fields, outcome.clearing).c_str());
        return kCleared;
    case PageOutcome::State::Fault:
        std::fflush(stdout);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(outcome.fault.size()), outcome.fault.data());
        return kFault;
    }
    return kFault;
}

int RunCircuit(std::string_view name, std::span<const std::string_view> args)
{
    const zentavo::cli::CommandOutput output = zentavo::cli::RunCircuitCommand(name, args);
    if (output.status == kUsage)
        return UsageError(output.err);
    std::fputs(output.out.c_str(), stdout);
    std::fputs(output.err.c_str(), stderr);
    return output.status;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(Usage().c_str(), stdout);
        return kResults;
    }
    if (args.empty())
        return UsageError("no page given");
    if (zentavo::cli::IsCircuitCommand(args[0]))
        return RunCircuit(args[0], std::span(args).subspan(1));
    const PageCommand *page = zentavo::cli::FindPageCommand(args[0]);
    if (page == nullptr)
        return UsageError("unknown page \"" + std::string(args[0]) + "\"");

    const auto rest = std::span(args).subspan(1);
    if (rest.size() == 1 && rest[0] == "--batch")
        return zentavo::cli::RunBatch(*page, STDIN_FILENO, STDOUT_FILENO);
    if (std::ranges::find(rest, "--batch") != rest.end())
        return UsageError("--batch takes no field texts");
    if (rest.size() != page->fieldCount())
        return UsageError(std::string(page->name) + " takes " + std::to_string(page->fieldCount())
                          + " field texts, got " + std::to_string(rest.size()));
    return CalculateOnce(*page, rest);
}
