// Number text: how a field's text becomes a number and a number becomes a
// label's text. Locale-independent; "." is always the decimal separator.
#pragma once

#include <string>
#include <string_view>

namespace zentavo {

struct NumberRead {
    double value = 0;  // meaningful only when errorPos is 0
    int errorPos = 0;  // 0: accepted; otherwise the 1-based position of the fault
};

// Reads a field's text. Throws ArithmeticFault (Overflow) for an accepted text
// whose value lies beyond the double range; a refused text never throws.
NumberRead readNumber(std::string_view text);

// Fixed notation with `decimals` decimals, padded on the left to `width`.
std::string formatFixed(double value, int width, int decimals);

// A figure outside the pages in fixed notation, `decimals` decimals: what
// rounds to zero is "0.000", never "-0.000" or "+0.000"; `withSign` puts
// "+" before the rest that is positive: "+0.125", "-2.766", "0.000".
std::string formatFigure(double value, int decimals, bool withSign);

// Scaled by powers of 1000 with a prefix letter, ready for a unit name to be
// appended: "25.366 ", "2.251 k", "3.183 M".
std::string formatWithPrefix(double value);

}  // namespace zentavo
