// zentavo-calc: the calculator's two pages and the built filter from the
// command line, for scripting and checking.
#include "cli/batch.h"
#include "cli/circuit_command.h"
#include "cli/exit_status.h"
#include "cli/output.h"
#include "cli/page_command.h"
#include "cli/quote.h"
#include "translations/captions.h"

#include <unistd.h>

#include <algorithm>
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

std::string usage()
{
    return "Usage:\n" + zentavo::cli::pageSynopses() + zentavo::cli::circuitSynopses() + "\n" + zentavo::cli::pageHelp()
           + "\n" + zentavo::cli::circuitHelp() + "\n" + zentavo::cli::kExitStatusHelp;
}

// The reason and where to read more: the whole usage would bury the reason.
int usageError(const std::string &problem)
{
    zentavo::cli::writeAll(STDERR_FILENO, "zentavo-calc: " + problem + "\nTry 'zentavo-calc --help'.\n");
    return kUsage;
}

int calculateOnce(const PageCommand &page, std::span<const std::string_view> fields)
{
    const PageOutcome outcome = page.calculate(fields);
    std::string lines;
    for (std::size_t i = 0; i < outcome.written; ++i)
        lines.append(zentavo::translations::caption(page.captions[i]).toStdString())
            .append(" ")
            .append(outcome.texts[i])
            .append("\n");

    switch (outcome.state) {
    case PageOutcome::State::Results: return zentavo::cli::finish(lines, {}, kResults);
    case PageOutcome::State::Cleared:
        return zentavo::cli::finish(
            lines, "The page clears because " + zentavo::cli::clearReason(page, fields, outcome.clearing) + ".\n",
            kCleared);
    case PageOutcome::State::Fault: return zentavo::cli::finish(lines, std::string(outcome.fault) + "\n", kFault);
    }
    return kFault;
}

int runCircuit(std::string_view name, std::span<const std::string_view> args)
{
    const zentavo::cli::CommandOutput output = zentavo::cli::runCircuitCommand(name, args);
    if (output.status == kUsage)
        return usageError(output.err);
    return zentavo::cli::finish(output.out, output.err, output.status, output.rows);
}

}  // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        return zentavo::cli::finish(usage(), {}, kResults);
    }
    if (args.empty())
        return usageError("no page given");
    if (zentavo::cli::isCircuitCommand(args[0]))
        return runCircuit(args[0], std::span(args).subspan(1));
    const PageCommand *page = zentavo::cli::findPageCommand(args[0]);
    if (page == nullptr)
        return usageError("unknown page " + zentavo::cli::quoted(args[0]));

    const auto rest = std::span(args).subspan(1);
    if (rest.size() == 1 && rest[0] == "--batch")
        return zentavo::cli::runBatch(*page, STDIN_FILENO, STDOUT_FILENO);
    if (std::ranges::find(rest, "--batch") != rest.end())
        return usageError("--batch takes no field texts");
    if (rest.size() != page->fieldCount())
        return usageError(std::string(page->name) + " takes " + std::to_string(page->fieldCount())
                          + " field texts, got " + std::to_string(rest.size()));
    return calculateOnce(*page, rest);
}
