// zentavo-calc: the calculator's two pages from the command line, for
// scripting and checking.
#include "batch.h"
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
using zentavo::cli::PageCommand;

enum ExitStatus { kResults = 0, kCleared = 1, kFault = 2, kUsage = 64 };

std::string Usage()
{
    return "Usage:\n" + zentavo::cli::PageSynopses()
           + "\n"
             "Calculates a page of the Zentavo filter calculator from its field texts\n"
             "(R1, R2, R3 in kohm and C in nF; band edges FL, FH in Hz, GAIN, C in nF, Q)\n"
             "and prints each result's caption and text, one per line.\n"
             "With --batch, reads lines of TAB-separated field texts from standard input\n"
             "and writes one line for each: \"cleared\", \"ok\" TAB text..., \"fault\" TAB\n"
             "fault-text TAB text written before the fault..., or \"error\" TAB problem.\n"
             "\n"
             "Exit status: 0 results, 1 the page clears, 2 a fault, 64 a usage error;\n"
             "with --batch, 0 once every line is answered, 74 when input or output fails.\n";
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
        std::fprintf(stderr, "%s\n", zentavo::cli::ClearReason(page, fields).c_str());
        return kCleared;
    case PageOutcome::State::Fault:
        std::fflush(stdout);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(outcome.fault.size()), outcome.fault.data());
        return kFault;
    }
    return kFault;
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
