// Both pages on arbitrary field texts (one per line: Edit1..Edit4, then
// Edit5..Edit9): every outcome is cleared, results, or one of the three
// faults; result texts are numbers, never NaN or infinity; the first field
// that cannot be used decides the outcome; a second run gives the same.
#include "calc/pages.h"
#include "calc/fault.h"
#include "calc/numtext.h"
#include "fuzz/lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

using zentavo::ArithmeticFault;
using zentavo::PageOutcome;
using State = PageOutcome::State;

void check(bool condition, const char *what, std::span<const std::string_view> fields)
{
    if (condition)
        return;
    std::fprintf(stderr, "page property broken: %s\nfields:", what);
    for (std::string_view field : fields)
        std::fprintf(stderr, " \"%.*s\"", int(std::min<std::size_t>(field.size(), 80)), field.data());
    std::fprintf(stderr, "\n");
    std::abort();
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// A label's text: printable ASCII with a digit, the unit at its end, and no
// trace of a NaN or an infinity.
bool isResultText(std::string_view text, std::string_view unit)
{
    const std::string lower = lowered(text);
    return text.ends_with(unit) && std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; })
           && lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos;
}

bool isFaultText(std::string_view text)
{
    using Kind = ArithmeticFault::Kind;
    return text == ArithmeticFault::text(Kind::InvalidOperation) || text == ArithmeticFault::text(Kind::DivisionByZero)
           || text == ArithmeticFault::text(Kind::Overflow);
}

// What reading one field decides on its own: nothing (go on), a clear, or
// the overflow fault.
enum class Verdict { Usable, Clears, Overflows };

Verdict readField(std::string_view text, double &value)
{
    try {
        const zentavo::NumberRead read = zentavo::readNumber(text);
        value = read.value;
        return read.errorPos != 0 || read.value == 0 ? Verdict::Clears : Verdict::Usable;
    } catch (const ArithmeticFault &) {
        return Verdict::Overflows;
    }
}

// The outcome the first unusable field forces, when one does.
std::optional<State> forcedByFields(std::span<const std::string_view> fields, std::span<double> values)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        switch (readField(fields[i], values[i])) {
        case Verdict::Usable: break;
        case Verdict::Clears: return State::Cleared;
        case Verdict::Overflows: return State::Fault;
        }
    }
    return std::nullopt;
}

void checkOutcome(const PageOutcome &outcome, std::optional<State> forced, std::span<const std::string_view> units,
                  std::span<const std::string_view> fields)
{
    check(outcome.state == State::Cleared || outcome.state == State::Results || outcome.state == State::Fault,
          "a known outcome", fields);
    if (forced) {
        check(outcome.state == *forced, "the first unusable field decides", fields);
        if (*forced == State::Fault)
            check(outcome.written == 0 && outcome.fault == ArithmeticFault::text(ArithmeticFault::Kind::Overflow),
                  "a field beyond the double range overflows before any label", fields);
    }
    switch (outcome.state) {
    case State::Cleared: check(outcome.written == 0, "a cleared page writes nothing", fields); break;
    case State::Results: check(outcome.written == units.size(), "every label written", fields); break;
    case State::Fault:
        check(outcome.written < units.size(), "a fault before the last label", fields);
        check(isFaultText(outcome.fault), "one of the three fault texts", fields);
        break;
    }
    for (std::size_t i = 0; i < outcome.written; ++i)
        check(isResultText(outcome.texts[i], units[i]), "a finite number with its unit", fields);
}

bool same(const PageOutcome &a, const PageOutcome &b)
{
    return a.state == b.state && a.written == b.written && a.fault == b.fault
           && std::equal(a.texts.begin(), a.texts.begin() + a.written, b.texts.begin());
}

void frequencyPage(const std::array<std::string_view, 4> &fields)
{
    static constexpr std::array<std::string_view, 4> units{"Hz", "Hz", "", ""};
    std::array<double, 4> values{};
    const PageOutcome outcome = zentavo::calculateFrequencyPage(fields);
    checkOutcome(outcome, forcedByFields(fields, values), units, fields);
    check(same(outcome, zentavo::calculateFrequencyPage(fields)), "the same again", fields);
}

// Fields fL, fH; then, unless the edges are equal, G, C and Q; then the
// design must exist.
std::optional<State> forcedComponents(const std::array<std::string_view, 5> &fields)
{
    std::array<double, 5> v{};
    const std::span<const std::string_view> all(fields);
    if (const std::optional<State> edges = forcedByFields(all.first(2), std::span(v).first(2)))
        return edges;
    if (v[0] == v[1])
        return State::Cleared;
    if (std::fabs(static_cast<long double>(v[0]) - v[1]) >= DBL_MAX)
        return std::nullopt;  // the bandwidth itself may overflow
    if (const std::optional<State> rest = forcedByFields(all.last(3), std::span(v).last(3)))
        return rest;
    const long double gain = v[2], q = v[4];
    if (2 * q * q - std::fabs(gain) <= 0)
        return State::Cleared;
    return std::nullopt;
}

void componentsPage(const std::array<std::string_view, 5> &fields)
{
    static constexpr std::array<std::string_view, 3> units{"ohm", "ohm", "ohm"};
    const PageOutcome outcome = zentavo::calculateComponentsPage(fields);
    checkOutcome(outcome, forcedComponents(fields), units, fields);
    check(same(outcome, zentavo::calculateComponentsPage(fields)), "the same again", fields);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const zentavo::fuzz::Lines lines(data, size, 9);
    frequencyPage({lines[0], lines[1], lines[2], lines[3]});
    componentsPage({lines[4], lines[5], lines[6], lines[7], lines[8]});
    return 0;
}
