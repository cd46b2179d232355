// The two pages: field texts in, what the page shows out.
#include "calc/pages.h"

#include "calc/fault.h"
#include "calc/formulas.h"
#include "calc/numtext.h"

#include <utility>

namespace zentavo {

namespace {

using Cause = PageOutcome::Clearing::Cause;

// Reads field `index` into `value`; false, with the cause noted in `outcome`,
// when the page must clear (a refused text or an exact zero, negative zero
// included). May throw the overflow fault.
bool readField(std::string_view text, std::size_t index, double &value, PageOutcome &outcome)
{
    const NumberRead read = readNumber(text);
    value = read.value;
    outcome.values[index] = read.value;
    if (read.errorPos != 0)
        outcome.clearing = {Cause::NotANumber, index, read.errorPos};
    else if (read.value == 0)
        outcome.clearing = {Cause::Zero, index, 0};
    return outcome.clearing.cause == Cause::None;
}

// False, with `cause` noted, when the page must clear for a reason beyond its fields.
bool holds(bool condition, Cause cause, PageOutcome &outcome)
{
    if (!condition)
        outcome.clearing.cause = cause;
    return condition;
}

PageOutcome faulted(PageOutcome &&outcome, const ArithmeticFault &fault)
{
    outcome.state = PageOutcome::State::Fault;
    outcome.fault = ArithmeticFault::text(fault.kind());
    return std::move(outcome);
}

}  // namespace

// Fields are read in order and the first unusable one clears the page (the
// `||` chains keep that order). Each result is written as soon as it is
// stored, so a fault leaves the results before it.

PageOutcome calculateFrequencyPage(const std::array<std::string_view, 4> &fields)
{
    using namespace formulas;
    PageOutcome outcome;
    auto write = [&outcome](std::string text) { outcome.texts[outcome.written++] = std::move(text); };
    try {
        double r1, r2, r3, c;
        if (!readField(fields[0], 0, r1, outcome) || !readField(fields[1], 1, r2, outcome)
            || !readField(fields[2], 2, r3, outcome) || !readField(fields[3], 3, c, outcome))
            return outcome;
        r1 = kiloToUnit(r1);
        r2 = kiloToUnit(r2);
        r3 = kiloToUnit(r3);
        c = nanoToUnit(c);

        const double f0 = centreFrequency(r1, r2, r3, c);
        write(formatWithPrefix(f0) + "Hz");
        const double b = bandwidth(r3, c);
        write(formatWithPrefix(b) + "Hz");
        const double g = gain(r1, r3);
        write(formatFixed(g, 2, 3));
        const double q = qualityFactor(r3, c, f0);
        write(formatFixed(q, 2, 3));
    } catch (const ArithmeticFault &fault) {
        return faulted(std::move(outcome), fault);
    }
    outcome.state = PageOutcome::State::Results;
    return outcome;
}

PageOutcome calculateComponentsPage(const std::array<std::string_view, 5> &fields)
{
    using namespace formulas;
    PageOutcome outcome;
    auto write = [&outcome](std::string text) { outcome.texts[outcome.written++] = std::move(text); };
    try {
        double fl, fh, g, c, q;
        if (!readField(fields[0], 0, fl, outcome) || !readField(fields[1], 1, fh, outcome))
            return outcome;
        const double b = bandWidthOfEdges(fl, fh);
        if (!holds(b != 0, Cause::EqualEdges, outcome) || !readField(fields[2], 2, g, outcome)
            || !readField(fields[3], 3, c, outcome))
            return outcome;
        c = nanoToUnit(c);
        // Without 2 Q Q > |G| no such filter exists: cleared, like unusable input.
        if (!readField(fields[4], 4, q, outcome) || !holds(designExists(g, q), Cause::NoDesign, outcome))
            return outcome;

        const double r3 = feedbackResistor(b, c);
        write(formatWithPrefix(r3) + "ohm");
        const double r1 = inputResistor(r3, g);
        write(formatWithPrefix(r1) + "ohm");
        const double r2 = shuntResistor(g, r1, q);
        write(formatWithPrefix(r2) + "ohm");
    } catch (const ArithmeticFault &fault) {
        return faulted(std::move(outcome), fault);
    }
    outcome.state = PageOutcome::State::Results;
    return outcome;
}

}  // namespace zentavo
