// Butterworth and Chebyshev poles in closed form; Bessel poles as the roots
// of the reverse Bessel polynomial, rescaled so that -3 dB falls at 1 rad/s.
#include "circuit/prototype.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentavo::circuit {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// The canonical order from the poles in the upper half-plane and the real one.
std::vector<Complex> withConjugates(std::vector<Complex> upper, const std::vector<double> &real)
{
    std::ranges::sort(upper, [](Complex a, Complex b) { return a.imag() > b.imag(); });
    std::vector<Complex> poles;
    for (Complex p : upper) {
        poles.push_back(p);
        poles.push_back(std::conj(p));
    }
    for (double p : real)
        poles.emplace_back(p, 0.0);
    return poles;
}

// Angles are symmetric about the real axis, so only k < n/2 is computed and a
// real pole (odd n) is set exactly rather than left with a 1e-17 imaginary part.
std::vector<Complex> butterworth(int n)
{
    std::vector<Complex> upper;
    for (int k = 0; 2 * k + 1 < n; ++k)
        upper.push_back(std::polar(1.0, kPi * (2 * k + n + 1) / (2 * n)));
    return withConjugates(upper, n % 2 ? std::vector<double>{-1.0} : std::vector<double>{});
}

std::vector<Complex> chebyshev(int n, double rippleDb)
{
    const double epsilon = std::sqrt(std::pow(10.0, rippleDb / 10) - 1);
    const double a = std::asinh(1 / epsilon) / n;
    std::vector<Complex> upper;
    for (int k = 1; 2 * k - 1 < n; ++k) {
        const double theta = kPi * (2 * k - 1) / (2 * n);
        upper.emplace_back(-std::sinh(a) * std::sin(theta), std::cosh(a) * std::cos(theta));
    }
    return withConjugates(upper, n % 2 ? std::vector<double>{-std::sinh(a)} : std::vector<double>{});
}

// Horner evaluation of a polynomial given lowest coefficient first.
Complex evaluate(const std::vector<double> &coefficients, Complex z)
{
    Complex value = 0;
    for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c)
        value = value * z + *c;
    return value;
}

Complex derivative(const std::vector<double> &coefficients, Complex z)
{
    Complex value = 0;
    for (std::size_t k = coefficients.size() - 1; k >= 1; --k)
        value = value * z + static_cast<double>(k) * coefficients[k];
    return value;
}

// |H(j w)|^2 of the all-pole filter with unit gain at DC.
double powerAt(const std::vector<Complex> &poles, double w)
{
    double power = 1;
    for (Complex p : poles)
        power *= std::norm(p) / std::norm(Complex(0, w) - p);
    return power;
}

std::vector<Complex> bessel(int n)
{
    // Reverse Bessel polynomial: a_k = (2n-k)! / (2^(n-k) k! (n-k)!), monic.
    auto factorial = [](int m) {
        double f = 1;
        for (int i = 2; i <= m; ++i)
            f *= i;
        return f;
    };
    std::vector<double> coefficients(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k)
        coefficients[static_cast<std::size_t>(k)] =
            factorial(2 * n - k) / (std::ldexp(1.0, n - k) * factorial(k) * factorial(n - k));
    // Durand-Kerner from the usual spread-out start, then Newton to polish;
    // degree 5 at most, so a fixed number of sweeps is plenty.
    std::vector<Complex> roots(static_cast<std::size_t>(n));
    const double radius = 1 + *std::ranges::max_element(coefficients);
    for (std::size_t i = 0; i < roots.size(); ++i)
        roots[i] = radius * std::pow(Complex(0.4, 0.9), static_cast<double>(i));
    for (int sweep = 0; sweep < 500; ++sweep) {
        for (std::size_t i = 0; i < roots.size(); ++i) {
            Complex denominator = 1;
            for (std::size_t j = 0; j < roots.size(); ++j)
                if (j != i)
                    denominator *= roots[i] - roots[j];
            roots[i] -= evaluate(coefficients, roots[i]) / denominator;
        }
    }
    for (Complex &root : roots)
        for (int step = 0; step < 3; ++step) {
            const Complex slope = derivative(coefficients, root);
            if (std::abs(slope) > 0)
                root -= evaluate(coefficients, root) / slope;
        }

    std::vector<Complex> upper;
    std::vector<double> real;
    for (Complex root : roots) {
        if (std::abs(root.imag()) <= 1e-9 * std::abs(root))
            real.push_back(root.real());
        else if (root.imag() > 0)
            upper.push_back(root);
    }
    std::vector<Complex> poles = withConjugates(upper, real);

    // |H| falls monotonically, so bisection on ln w finds the -3 dB point.
    double low = std::log(0.01), high = std::log(100.0);
    for (int step = 0; step < 200 && high - low > 1e-15; ++step) {
        const double middle = (low + high) / 2;
        (powerAt(poles, std::exp(middle)) > 0.5 ? low : high) = middle;
    }
    const double w3 = std::exp((low + high) / 2);
    for (Complex &p : poles)
        p /= w3;
    return poles;
}

}  // namespace

bool isValid(const Prototype &p)
{
    if (p.order < kMinOrder || p.order > kMaxOrder)
        return false;
    return p.family != Family::Chebyshev || (p.rippleDb >= kMinRippleDb && p.rippleDb <= kMaxRippleDb);
}

std::vector<std::complex<double>> prototypePoles(const Prototype &p)
{
    if (!isValid(p))
        return {};
    switch (p.family) {
    case Family::Butterworth: return butterworth(p.order);
    case Family::Bessel: return bessel(p.order);
    case Family::Chebyshev: return chebyshev(p.order, p.rippleDb);
    }
    return {};
}

double edgeLevel(const Prototype &p)
{
    return p.family == Family::Chebyshev ? std::pow(10.0, -p.rippleDb / 20) : std::sqrt(0.5);
}

double centreLevel(const Prototype &p)
{
    return p.family == Family::Chebyshev && p.order % 2 == 0 ? std::pow(10.0, -p.rippleDb / 20) : 1.0;
}

}  // namespace zentavo::circuit
