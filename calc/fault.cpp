/*
 * Gives each fault kind its fixed message, carried by the exception.
 */
#include "calc/fault.h"

namespace zentavo {

// text() must stay static: it runs before the base is constructed.
ArithmeticFault::ArithmeticFault(Kind kind)
    : std::runtime_error(text(kind))
    , m_kind(kind)
{}

const char *ArithmeticFault::text(Kind kind) noexcept
{
    // Without a default label, compilers can warn about an unhandled Kind.
    switch (kind) {
    case Kind::InvalidOperation: return "Invalid floating point operation";
    case Kind::DivisionByZero: return "Floating point division by zero";
    case Kind::Overflow: return "Floating point overflow";
    }
    return "Floating point overflow";  // unreachable: every Kind is listed above
}

}  // namespace zentavo
