// The two pages: field texts in, what the page shows out.
#include "calc/pages.h"

#include "calc/fault.h"
#include "calc/formulas.h"
#include "calc/numtext.h"

#include <optional>

namespace zentavo {

namespace {

// A field's value, or nothing when the page must clear (a refused text or an
// exact zero, negative zero included). May throw the overflow fault.
std::optional<double> ReadField(std::string_view text) {
    const NumberRead read = ReadNumber(text);
    if (read.errorPos != 0 || read.value == 0) return std::nullopt;
    return read.value;
}

// Collects the label texts as they are written, so that a fault leaves the
// ones written before it.
class Writer {
public:
    explicit Writer(PageOutcome &outcome) : outcome_(outcome) {}
    void Write(std::string text) { outcome_.texts[outcome_.written++] = std::move(text); }

private:
    PageOutcome &outcome_;
};

PageOutcome Faulted(PageOutcome &&outcome, const ArithmeticFault &fault) {
    outcome.state = PageOutcome::State::Fault;
    outcome.fault = ArithmeticFault::text(fault.kind());
    return std::move(outcome);
}

} // namespace

PageOutcome CalculateFrequencyPage(const std::array<std::string_view, 4> &fields) {
    using namespace formulas;
    PageOutcome outcome;
    Writer label(outcome);
    try {
        // Step 1: read in order; the first unusable field clears the page.
        double r1, r2, r3, c;
        if (auto v = ReadField(fields[0])) r1 = *v; else return outcome;
        if (auto v = ReadField(fields[1])) r2 = *v; else return outcome;
        if (auto v = ReadField(fields[2])) r3 = *v; else return outcome;
        if (auto v = ReadField(fields[3])) c = *v; else return outcome;

        // Step 2: scale to ohms and farads.
        r1 = KiloToUnit(r1);
        r2 = KiloToUnit(r2);
        r3 = KiloToUnit(r3);
        c = NanoToUnit(c);

        // Steps 3-6, each label written as soon as its value is stored.
        const double f0 = CentreFrequency(r1, r2, r3, c);
        label.Write(FormatWithPrefix(f0) + "Hz");
        const double b = Bandwidth(r3, c);
        label.Write(FormatWithPrefix(b) + "Hz");
        const double g = Gain(r1, r3);
        label.Write(FormatFixed(g, 2, 3));
        const double q = QualityFactor(r3, c, f0);
        label.Write(FormatFixed(q, 2, 3));
    } catch (const ArithmeticFault &fault) {
        return Faulted(std::move(outcome), fault);
    }
    outcome.state = PageOutcome::State::Results;
    return outcome;
}

PageOutcome CalculateComponentsPage(const std::array<std::string_view, 5> &fields) {
    using namespace formulas;
    PageOutcome outcome;
    Writer label(outcome);
    try {
        // Steps 1-6: read in order; the first unusable field clears the page.
        double fl, fh, b, g, c, q;
        if (auto v = ReadField(fields[0])) fl = *v; else return outcome;
        if (auto v = ReadField(fields[1])) fh = *v; else return outcome;
        b = BandWidthOfEdges(fl, fh);
        if (b == 0) return outcome;
        if (auto v = ReadField(fields[2])) g = *v; else return outcome;
        if (auto v = ReadField(fields[3])) c = *v; else return outcome;
        c = NanoToUnit(c);
        if (auto v = ReadField(fields[4])) q = *v; else return outcome;

        // No MFB design for this gain at this Q: clear.
        if (!DesignExists(g, q)) return outcome;

        const double r3 = FeedbackResistor(b, c);
        label.Write(FormatWithPrefix(r3) + "ohm");
        const double r1 = InputResistor(r3, g);
        label.Write(FormatWithPrefix(r1) + "ohm");
        const double r2 = ShuntResistor(g, r1, q);
        label.Write(FormatWithPrefix(r2) + "ohm");
    } catch (const ArithmeticFault &fault) {
        return Faulted(std::move(outcome), fault);
    }
    outcome.state = PageOutcome::State::Results;
    return outcome;
}

} // namespace zentavo
