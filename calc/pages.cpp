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
bool ReadField(std::string_view text, std::size_t index, double &value, PageOutcome &outcome) {
    const NumberRead read = ReadNumber(text);
    value = read.value;
    if (read.errorPos != 0)
        outcome.clearing = {Cause::NotANumber, index, read.errorPos};
    else if (read.value == 0)
        outcome.clearing = {Cause::Zero, index, 0};
    return outcome.clearing.cause == Cause::None;
}

// False, with `cause` noted, when the page must clear for a reason beyond its fields.
bool Holds(bool condition, Cause cause, PageOutcome &outcome) {
    if (!condition) outcome.clearing.cause = cause;
    return condition;
}

PageOutcome Faulted(PageOutcome &&outcome, const ArithmeticFault &fault) {
    outcome.state = PageOutcome::State::Fault;
    outcome.fault = ArithmeticFault::text(fault.kind());
    return std::move(outcome);
}

} // namespace

// Fields are read in order and the first unusable one clears the page (the
// `||` chains keep that order). Each result is written as soon as it is
// stored, so a fault leaves the results before it.

PageOutcome CalculateFrequencyPage(const std::array<std::string_view, 4> &fields) {
    using namespace formulas;
    PageOutcome outcome;
    auto write = [&outcome](std::string text) { outcome.texts[outcome.written++] = std::move(text); };
    try {
        double r1, r2, r3, c;
        if (!ReadField(fields[0], 0, r1, outcome) || !ReadField(fields[1], 1, r2, outcome) ||
            !ReadField(fields[2], 2, r3, outcome) || !ReadField(fields[3], 3, c, outcome))
            return outcome;
        r1 = KiloToUnit(r1);
        r2 = KiloToUnit(r2);
        r3 = KiloToUnit(r3);
        c = NanoToUnit(c);

        const double f0 = CentreFrequency(r1, r2, r3, c);
        write(FormatWithPrefix(f0) + "Hz");
        const double b = Bandwidth(r3, c);
        write(FormatWithPrefix(b) + "Hz");
        const double g = Gain(r1, r3);
        write(FormatFixed(g, 2, 3));
        const double q = QualityFactor(r3, c, f0);
        write(FormatFixed(q, 2, 3));
    } catch (const ArithmeticFault &fault) {
        return Faulted(std::move(outcome), fault);
    }
    outcome.state = PageOutcome::State::Results;
    return outcome;
}

PageOutcome CalculateComponentsPage(const std::array<std::string_view, 5> &fields) {
    using namespace formulas;
    PageOutcome outcome;
    auto write = [&outcome](std::string text) { outcome.texts[outcome.written++] = std::move(text); };
    try {
        double fl, fh, g, c, q;
        if (!ReadField(fields[0], 0, fl, outcome) || !ReadField(fields[1], 1, fh, outcome)) return outcome;
        const double b = BandWidthOfEdges(fl, fh);
        if (!Holds(b != 0, Cause::EqualEdges, outcome) || !ReadField(fields[2], 2, g, outcome) ||
            !ReadField(fields[3], 3, c, outcome))
            return outcome;
        c = NanoToUnit(c);
        // Without 2 Q Q > |G| no such filter exists: cleared, like unusable input.
        if (!ReadField(fields[4], 4, q, outcome) || !Holds(DesignExists(g, q), Cause::NoDesign, outcome))
            return outcome;

        const double r3 = FeedbackResistor(b, c);
        write(FormatWithPrefix(r3) + "ohm");
        const double r1 = InputResistor(r3, g);
        write(FormatWithPrefix(r1) + "ohm");
        const double r2 = ShuntResistor(g, r1, q);
        write(FormatWithPrefix(r2) + "ohm");
    } catch (const ArithmeticFault &fault) {
        return Faulted(std::move(outcome), fault);
    }
    outcome.state = PageOutcome::State::Results;
    return outcome;
}

} // namespace zentavo
