// The three arithmetic faults a calculation can raise; what() is the text the
// error box shows.
#pragma once

#include <stdexcept>

namespace zentavo {

class ArithmeticFault : public std::runtime_error {
public:
    enum class Kind { InvalidOperation, DivisionByZero, Overflow };

    explicit ArithmeticFault(Kind kind);
    Kind kind() const noexcept { return m_kind; }

    // "Invalid floating point operation", "Floating point division by zero",
    // "Floating point overflow".
    static const char *text(Kind kind) noexcept;

private:
    Kind m_kind;
};

}  // namespace zentavo
