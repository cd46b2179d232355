// One section of a filter as built: its kind and its parts by name, in SI
// units. What a kind is (its parts, circuit and formulas) is in section_kind.h.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zentavo::circuit {

enum class SectionKind {
    MfbBandPass,         // the inverting multiple-feedback band-pass
    MfbLowPass,          // the inverting multiple-feedback low-pass
    MfbHighPass,         // the inverting multiple-feedback high-pass
    FirstOrderLowPass,   // R1 in, R2 parallel C1 in the feedback
    FirstOrderHighPass,  // C1 and R1 in series in, R2 in the feedback
};

// Every kind, in SectionKind's order.
inline constexpr std::array<SectionKind, 5> kSectionKinds{SectionKind::MfbBandPass, SectionKind::MfbLowPass,
                                                          SectionKind::MfbHighPass, SectionKind::FirstOrderLowPass,
                                                          SectionKind::FirstOrderHighPass};

enum class PartType { Resistor, Capacitor };

// The most parts any kind has: the size of every per-part array.
inline constexpr std::size_t kMaxSectionParts = 5;
// The most noise sources: three resistors and the op-amp's two.
inline constexpr std::size_t kMaxNoiseSources = 5;

// The values first, so that {r1, r2, r3, c1, c2} is a band-pass.
struct Section {
    // Ohm and farad, in the order of the kind's parts; the rest unused.
    std::array<double, kMaxSectionParts> values{};
    SectionKind kind = SectionKind::MfbBandPass;

    // How many parts the kind has.
    std::size_t size() const;
    // By the kind's name of the part ("R1", "C2"); std::out_of_range for a
    // name the kind does not have.
    double operator[](std::string_view name) const;
    double &operator[](std::string_view name);

    friend bool operator==(const Section &, const Section &) = default;
};

// Each kind's model (section_kind.h), defined in the kind's own file.
class SectionModel;
const SectionModel &mfbBandPassModel();
const SectionModel &mfbLowPassModel();
const SectionModel &mfbHighPassModel();
const SectionModel &firstOrderLowPassModel();
const SectionModel &firstOrderHighPassModel();

inline const SectionModel &modelOf(SectionKind kind)
{
    using Model = const SectionModel &(*)();
    constexpr std::array<Model, kSectionKinds.size()> kModels{&mfbBandPassModel, &mfbLowPassModel, &mfbHighPassModel,
                                                              &firstOrderLowPassModel, &firstOrderHighPassModel};
    return kModels[static_cast<std::size_t>(kind)]();
}

}  // namespace zentavo::circuit
