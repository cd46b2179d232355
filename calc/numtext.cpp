// Number text: reading a field, writing a label. The exponent saturates, the
// prefix ladder continues past "M", and the exponent form is never stripped.
#include "calc/numtext.h"

#include "calc/extended.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace zentavo {

using ext::Ext;

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

NumberRead refused(std::size_t position)
{
    NumberRead r;
    r.errorPos = static_cast<int>(std::min<std::size_t>(position, INT_MAX));
    return r;
}

// Far beyond any scale that matters (|scale| >= 5120 is decided without the
// digits) and beyond any text's count of fraction digits, so that
// exponent - fraction digits keeps the right side of +-5120.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 52;

}  // namespace

NumberRead readNumber(std::string_view t)
{
    // Syntax first: a text that is refused is never evaluated, so it can
    // clear the page but never raise a fault ("1e400x").
    const std::size_t n = t.size();
    if (n == 0)
        return refused(1);
    std::size_t i = 0;
    while (i < n && t[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i == n)
        return refused(n + 1);

    const std::size_t intBegin = i;
    while (i < n && isDigit(t[i]))
        ++i;
    const std::size_t intEnd = i;
    std::size_t fracBegin = i, fracEnd = i;
    if (i < n && t[i] == '.') {
        fracBegin = ++i;
        while (i < n && isDigit(t[i]))
            ++i;
        fracEnd = i;
    }
    std::int64_t exponent = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            exponentNegative = t[i] == '-';
            ++i;
        }
        if (i == n)
            return refused(n + 1);
        if (!isDigit(t[i]))
            return refused(i + 1);
        while (i < n && isDigit(t[i])) {
            // Saturates rather than wrapping at 32 bits.
            exponent = std::min(exponent * 10 + (t[i] - '0'), kExponentCap);
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i < n)
        return refused(i + 1);

    // Value: m := m * 10 + digit over every mantissa digit, two extended
    // operations each; then the decimal scale, applied once.
    Ext m = 0;
    for (std::size_t k = intBegin; k < intEnd; ++k)
        m = ext::add(ext::mul(m, 10), t[k] - '0');
    for (std::size_t k = fracBegin; k < fracEnd; ++k)
        m = ext::add(ext::mul(m, 10), t[k] - '0');

    const std::int64_t fractionDigits =
        static_cast<std::int64_t>(std::min<std::size_t>(fracEnd - fracBegin, kExponentCap));
    const std::int64_t scale = exponent - fractionDigits;
    if (scale >= 5120)
        ext::raise(ArithmeticFault::Kind::Overflow);
    if (scale <= -5120) {
        m = 0;
    } else if (scale != 0) {
        const int s = static_cast<int>(scale < 0 ? -scale : scale);
        const int a = s % 32, b = (s / 32) % 16, c = s / 512;
        const auto step = [&m, up = scale > 0](Ext power) { m = up ? ext::mul(m, power) : ext::div(m, power); };
        step(ext::kPow10[a]);
        if (b != 0)
            step(ext::kPow10[32 * b]);
        if (c != 0)
            step(ext::kPow10Big[c]);
    }
    if (negative)
        m = -m;

    NumberRead r;
    r.value = ext::toDouble(m);
    return r;
}

namespace {

// The digits formatFixed rounds: the magnitude v as the integer N, read as
// N * 10^(decade - 17).
struct Digits {
    char text[20];  // N in decimal, no leading zeros; empty when N is 0
    int length = 0;
    int decade = 0;
};

Digits scaledDigits(Ext v)
{
    Digits r;
    if (v >= 10) {
        for (;;) {
            const int e = std::ilogb(v);      // floor(log2 v)
            const int d = (e * 19728) >> 16;  // floor(e * 19728 / 65536), e >= 3
            if (d == 0)
                break;
            v = v / ext::kPow10[d];  // one rounded division
            r.decade += d;
        }
    }
    const Ext scaled = v * 1e17L;                              // rounded to extended
    auto n = static_cast<std::uint64_t>(std::llrint(scaled));  // half to even
    char reversed[20];
    int len = 0;
    while (n != 0) {
        reversed[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    for (int k = 0; k < len; ++k)
        r.text[k] = reversed[len - 1 - k];
    r.length = len;
    return r;
}

// Adds one unit in the last place of a string of decimal digits (an empty
// string is 0); a carry out of the first digit adds a leading "1".
void increment(std::string &digits)
{
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
}

void padLeft(std::string &text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
}

constexpr double kExponentFormFrom = 0x1p120;  // about 1.329228e36

}  // namespace

std::string formatFixed(double value, int width, int decimals)
{
    std::string text;
    if (std::isnan(value)) {
        text = "NAN";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
    } else if (std::fabs(value) >= kExponentFormFrom) {
        // Exponent form: two significant digits, rounded half up looking at
        // the third, and a four-digit decimal exponent.
        const Digits d = scaledDigits(std::fabs(static_cast<Ext>(value)));
        std::string two(d.text, 2);
        int exponent = d.length - 1 + d.decade - 17;
        if (d.text[2] >= '5') {
            increment(two);
            if (two.size() == 3) {  // "99" became "100"
                two.pop_back();
                ++exponent;
            }
        }
        char buffer[16];
        buffer[0] = std::signbit(value) ? '-' : ' ';
        buffer[1] = two[0];
        buffer[2] = '.';
        buffer[3] = two[1];
        buffer[4] = 'E';
        buffer[5] = exponent < 0 ? '-' : '+';
        int a = exponent < 0 ? -exponent : exponent;
        for (int k = 9; k >= 6; --k, a /= 10)
            buffer[k] = static_cast<char>('0' + a % 10);
        text.assign(buffer, 10);
    } else {
        decimals = std::clamp(decimals, 0, 18);
        const Digits d = scaledDigits(std::fabs(static_cast<Ext>(value)));
        // The last digit of d.text weighs 10^shift; keep down to 10^-decimals.
        const int shift = d.decade - 17;
        std::string kept;  // the value in units of 10^-decimals
        if (shift >= -decimals) {
            kept.assign(d.text, static_cast<std::size_t>(d.length));
            if (!kept.empty())
                kept.append(static_cast<std::size_t>(shift + decimals), '0');
        } else {
            const int roundAt = d.length - (-decimals - shift);  // index of the next digit
            if (roundAt > 0)
                kept.assign(d.text, static_cast<std::size_t>(roundAt));
            if (roundAt >= 0 && roundAt < d.length && d.text[roundAt] >= '5')
                increment(kept);
        }
        if (kept.size() < static_cast<std::size_t>(decimals) + 1)
            kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
        text.reserve(kept.size() + 2);
        if (std::signbit(value))
            text.push_back('-');
        const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
        text.append(kept, 0, integerDigits);
        if (decimals > 0) {
            text.push_back('.');
            text.append(kept, integerDigits, std::string::npos);
        }
    }
    padLeft(text, width);
    return text;
}

std::string formatFigure(double value, int decimals, bool withSign)
{
    std::string text = formatFixed(value, 0, decimals);
    const bool zero = text.find_first_not_of("-0.") == std::string::npos;
    if (zero && text.front() == '-')
        text.erase(0, 1);
    return withSign && !zero && value > 0 ? "+" + text : text;
}

namespace {

// The ladder continues past "M" up to "Q" (10^30); a value still
// above 1000 there is shown undivided in Q (fixed form, or the exponent form
// from 2^120 Q on), which keeps its magnitude right and reads unambiguously.
constexpr const char *kPrefix[] = {" ", " k", " M", " G", " T", " P", " E", " Z", " Y", " R", " Q"};
constexpr int kLastPrefix = sizeof kPrefix / sizeof kPrefix[0] - 1;

}  // namespace

std::string formatWithPrefix(double value)
{
    int count = 0;
    while (value > 1000 && count < kLastPrefix) {
        value = static_cast<double>(static_cast<Ext>(value) / ext::kThousand);
        ++count;
    }
    std::string text = formatFixed(value, 2, 3);
    // Only the fixed form (it always has a point) loses its trailing zeros;
    // the exponent form stays whole.
    if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    text += kPrefix[count];
    return text;
}

}  // namespace zentavo
