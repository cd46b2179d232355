// One section of a filter as built: its kind and its parts by name, in SI
// units. What a kind is (its parts, circuit and formulas) is in section_kind.h.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zentavo::circuit {

enum class SectionKind {
    MfbBandPass,  // the inverting multiple-feedback band-pass
};

// Every kind, in SectionKind's order.
inline constexpr std::array<SectionKind, 1> kSectionKinds{SectionKind::MfbBandPass};

enum class PartType { Resistor, Capacitor };

// The most parts any kind has: the size of every per-part array.
inline constexpr std::size_t kMaxSectionParts = 5;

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

inline const SectionModel &modelOf(SectionKind kind)
{
    using Model = const SectionModel &(*)();
    constexpr std::array<Model, kSectionKinds.size()> kModels{&mfbBandPassModel};
    return kModels[static_cast<std::size_t>(kind)]();
}

}  // namespace zentavo::circuit
