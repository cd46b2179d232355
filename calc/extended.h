// Extended-precision arithmetic with the fault rules of the Overview, in one
// place. Internal to calc/.
//
// The calculations are defined on the x87 unit with its control word at 0x1332:
// 64-bit significand, round to nearest, invalid operation, division by zero
// and overflow trapped, underflow and inexact not. Here `long double` is that
// very format (checked below), computed with the default x87 control word of
// the platform (extended precision, round to nearest, everything masked), and
// the three trapped faults are found by explicit checks on each operation
// instead of by traps:
//
//   x / 0 with x != 0            -> "Floating point division by zero"
//   0 / 0, sqrt of a negative    -> "Invalid floating point operation"
//   a finite operation whose extended result, or whose store to a double,
//   lies beyond the range        -> "Floating point overflow"
//
// Underflow is never a fault: it silently gives a denormal or zero, exactly as
// the masked x87 underflow does. Operands are always finite (no infinity or
// NaN is ever produced), so "the result is infinite" means "it overflowed".
//
// Each helper is one rounded operation. The formulas in formulas.cpp call
// them one statement at a time, so that the order of the operations (and so
// the first fault reported) is the written order, whatever C++ leaves open.
#pragma once

#include "calc/fault.h"

#include <cmath>
#include <limits>

namespace zentavo::ext {

using Ext = long double;

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384
                  && std::numeric_limits<long double>::is_iec559,
              "zentavo_calc needs long double to be the x87 80-bit extended "
              "format (64-bit significand, 15-bit exponent): every formula "
              "is defined in it; build with GCC or Clang for "
              "x86/x86-64 (not MSVC, not -mlong-double-64/128, not AArch64)");

[[noreturn]] inline void raise(ArithmeticFault::Kind kind)
{
    throw ArithmeticFault(kind);
}

inline Ext checked(Ext r)
{
    if (std::isinf(r))
        raise(ArithmeticFault::Kind::Overflow);
    return r;
}

inline Ext add(Ext a, Ext b)
{
    return checked(a + b);
}
inline Ext sub(Ext a, Ext b)
{
    return checked(a - b);
}
inline Ext mul(Ext a, Ext b)
{
    return checked(a * b);
}

inline Ext div(Ext a, Ext b)
{
    if (b == 0)
        raise(a == 0 ? ArithmeticFault::Kind::InvalidOperation : ArithmeticFault::Kind::DivisionByZero);
    return checked(a / b);
}

// The square root of -0 is -0 (no fault); of anything below zero, a fault.
inline Ext sqrt(Ext a)
{
    if (a < 0)
        raise(ArithmeticFault::Kind::InvalidOperation);
    return std::sqrt(a);
}

inline Ext abs(Ext a)
{
    return std::fabs(a);
}

// Storing to a double: rounded to nearest once (subnormals included); only a
// rounded value beyond the largest double is an overflow.
inline double toDouble(Ext a)
{
    const double d = static_cast<double>(a);
    if (std::isinf(d))
        raise(ArithmeticFault::Kind::Overflow);
    return d;
}

// ---------------------------------------------------------------------------
// Constants, each the correctly rounded extended value. GCC and Clang round
// decimal long double literals correctly; the tests compare every entry with
// glibc's correctly rounding strtold.

inline constexpr Ext kPi = 3.14159265358979323851L;
inline constexpr Ext kTwoPi = 6.28318530717958647703L;  // == 2 * kPi, exactly
inline constexpr Ext kNano = 1e-9L;                     // 10^-9
inline constexpr Ext kThousand = 1000.0L;
static_assert(kTwoPi == 2 * kPi, "2*pi must be the extended pi doubled");

// 10^0 .. 10^519, correctly rounded. readNumber uses the entries 10^a (a < 32)
// and 10^(32*b) (b < 16); formatFixed uses 10^d for d up to 308.
#define ZENTAVO_P(n) 1e##n##L
#define ZENTAVO_D(n)                                                                                                   \
    ZENTAVO_P(n##0), ZENTAVO_P(n##1), ZENTAVO_P(n##2), ZENTAVO_P(n##3), ZENTAVO_P(n##4), ZENTAVO_P(n##5),              \
        ZENTAVO_P(n##6), ZENTAVO_P(n##7), ZENTAVO_P(n##8), ZENTAVO_P(n##9)
#define ZENTAVO_H(n)                                                                                                   \
    ZENTAVO_D(n##0), ZENTAVO_D(n##1), ZENTAVO_D(n##2), ZENTAVO_D(n##3), ZENTAVO_D(n##4), ZENTAVO_D(n##5),              \
        ZENTAVO_D(n##6), ZENTAVO_D(n##7), ZENTAVO_D(n##8), ZENTAVO_D(n##9)
inline constexpr Ext kPow10[] = {ZENTAVO_H(0), ZENTAVO_H(1),  ZENTAVO_H(2), ZENTAVO_H(3),
                                 ZENTAVO_H(4), ZENTAVO_D(50), ZENTAVO_D(51)};
#undef ZENTAVO_H
#undef ZENTAVO_D
#undef ZENTAVO_P
inline constexpr int kPow10Count = sizeof kPow10 / sizeof kPow10[0];
static_assert(kPow10Count == 520);

// 10^(512*c), c = 0..9, correctly rounded.
inline constexpr Ext kPow10Big[] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                    1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

}  // namespace zentavo::ext
