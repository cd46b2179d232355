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
    return "Usage:\n" + zentavo::cli::pageSynopses() + zentavo::cli::circuitSynopses()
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
             "writes the response as CSV (ideal op-amp unless --gbw or --a0), netlist an\n"
             "ngspice netlist; both take one group R1 R2 R3 C per stage of a cascade.\n"
             "step writes the response to a unit step (--burst: a unit sine at fm) over\n"
             "time as CSV; response --group-delay adds the group delay, netlist --tran a\n"
             "transient analysis. check, parts and cascade also give the settling time,\n"
             "the burst's rise time, the group delay and each figure's sensitivity to\n"
             "each part.\n"
             "cascade designs a band-pass of order 2N from N stages (SHAPE butterworth,\n"
             "bessel or chebyshev:R with R the ripple in dB, 0.01 to 3; N 1 to 5), picks\n"
             "the standard resistors of all stages together (E24 unless --series) and gives\n"
             "each stage's and the whole's figures, the spread and the GBW needed.\n"
             "noise gives the output noise of built stages by source (en in nV/sqrt(Hz),\n"
             "in in pA/sqrt(Hz)), its band and wideband rms and the SNR; netlist --noise\n"
             "writes the op-amps' noise and a .noise analysis for ngspice.\n"
             "opamps lists the op-amp catalogue: real parts' datasheet figures and the\n"
             "user's own, from opamps.tsv beside zentavo.ini (--json in SI units).\n"
             "\n"
             "Exit status: 0 results, 1 the page clears (no such filter), 2 a fault,\n"
             "64 a usage error, 74 when writing (or, with --batch, reading) fails,\n"
             "78 when the user's op-amp catalogue is not one.\n";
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
