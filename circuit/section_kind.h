// The table of section kinds: everything the engine knows of a kind, behind
// one interface, so that the analyses take any list of sections.
#pragma once

#include "circuit/cascade_analysis.h"
#include "circuit/filter.h"
#include "circuit/noise_model.h"
#include "circuit/opamp.h"
#include "circuit/section.h"
#include "circuit/state_space.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace zentavo::circuit {

struct PartInfo {
    std::string_view name;  // "R1", as the sensitivity and noise tables show it
    std::string_view key;   // "r1", for netlists and JSON
    PartType type;
};

// The five places of a multiple-feedback section, X being the node between
// the input element and the op-amp's inverting input; the op-amp's
// non-inverting input is grounded.
enum class MfbPosition { InputToX, XToGround, XToOutput, XToInverting, InvertingToOutput };
inline constexpr std::size_t kMfbPositions = 5;

// Which of the kind's parts sits at each place, by index into its parts.
using MfbTopology = std::array<std::size_t, kMfbPositions>;

// Of one section's f0, Q and peak gain: d ln(figure) / d ln(part).
struct StageSensitivity {
    double f0, q, g;
};
using PartSensitivities = std::array<StageSensitivity, kMaxSectionParts>;

// A section's figures with its parts scaled by factors, over the nominal
// figures: 1 + the relative change.
struct FigureRatios {
    double f0, q, g;
};
using PartFactors = std::array<double, kMaxSectionParts>;

class SectionModel {
public:
    virtual ~SectionModel() = default;

    SectionKind kind;
    std::string_view key;  // stable, for files and tests: "mfb-band-pass"
    int order;
    std::span<const PartInfo> parts;
    MfbTopology topology;

    // The ideal op-amp's closed forms.
    virtual Figures idealFigures(const Section &section) const = 0;
    // The kind from a stage's f0 (Hz), Q and peak |gain|, every capacitor
    // `c`; meaningful while gain < gainLimit(q).
    virtual Section design(double f0, double q, double gain, double c) const = 0;
    virtual double gainLimit(double q) const = 0;
    virtual FigureRatios ratios(const Section &section, const PartFactors &factors) const = 0;
    virtual PartSensitivities sensitivities(const Section &section) const = 0;

    // The transfer in the normalised form every search evaluates, and the
    // open-loop gain that keeps the figures within 1 % with unlimited GBW.
    virtual detail::SecondOrder secondOrder(const Section &section) const = 0;
    virtual double a0Needed(const Section &section) const = 0;
    // -d(phase)/d(omega) in s.
    virtual long double groupDelay(const Section &section, const std::optional<OpAmp> &opamp,
                                   double frequency) const = 0;
    // |H|^2 with the ideal op-amp in units of fm, for the cascade searches.
    virtual detail::StagePower power(const Section &section, double fm) const = 0;
    // Each noise source's power at the section's output, and its |H|^2.
    virtual detail::StageNoise noise(const Section &section, const std::optional<OpAmp> &opamp,
                                     const detail::NoiseConstants &constants, double frequency) const = 0;

    // The section's block of a cascade's state space, time in units of
    // 1 / (2 pi reference): its states from `base` on, fed by `input`.
    virtual std::size_t stateCount(const Section &section, const std::optional<OpAmp> &opamp,
                                   double reference) const = 0;
    virtual detail::Tap addStates(detail::StateMatrix &a, std::size_t base, const Section &section,
                                  const std::optional<OpAmp> &opamp, double reference, detail::Tap input) const = 0;

protected:
    SectionModel(SectionKind kind, std::string_view key, int order, std::span<const PartInfo> parts,
                 MfbTopology topology)
        : kind(kind)
        , key(key)
        , order(order)
        , parts(parts)
        , topology(topology)
    {}
};

inline const SectionModel &modelOf(const Section &section)
{
    return modelOf(section.kind);
}

// The index of a part of a kind by name; std::out_of_range when it has none.
std::size_t partIndex(SectionKind kind, std::string_view name);

}  // namespace zentavo::circuit
