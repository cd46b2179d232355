// Numbers as engineers type them into a field: "1e12", "2.5E6", "3M",
// "3 MHz", "470k", "4" in a field that shows nV, and "4k7" where a resistance is typed.
#pragma once

#include <optional>
#include <string_view>

namespace zentavo::circuit {

struct TypedNumberRules {
    std::string_view unit;          // the field's unit, which may follow the number: "Hz", "%", "" for none
    bool resistorNotation = false;  // "4k7", "4R7", "2M2": the prefix stands for the decimal point
    // What a bare number ("4": no exponent, prefix or unit) is worth: 1e-9
    // in a field that shows nV/√Hz. A number with an exponent ("4e-9") is
    // the SI value, as the settings file and zentavo-calc write it.
    double bareScale = 1;
};

// The value of `text` in the field's unit (SI prefixes applied), or nullopt
// for anything else: letters that are no prefix or unit, a second number, a
// value beyond double's range, NaN, an empty text. A comma may stand for the
// decimal point. Never guesses: "3 MH" is refused, not read as 3. A unit per
// square root of hertz may be typed without it ("4 nV" for nV/√Hz) or as
// "/rtHz" or "/sqrt(Hz)".
std::optional<double> readTypedNumber(std::string_view text, const TypedNumberRules &rules);

}  // namespace zentavo::circuit
