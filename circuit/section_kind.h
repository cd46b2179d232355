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

// A kind's parts as every kind names them: its resistors R1, R2, ... first,
// then its capacitors C1, C2, ...
template <std::size_t Resistors, std::size_t Capacitors>
constexpr std::array<PartInfo, Resistors + Capacitors> namedParts()
{
    static_assert(Resistors <= 3 && Capacitors <= 3);
    constexpr std::array<PartInfo, 3> kResistors{{
        {"R1", "r1", PartType::Resistor},
        {"R2", "r2", PartType::Resistor},
        {"R3", "r3", PartType::Resistor},
    }};
    constexpr std::array<PartInfo, 3> kCapacitors{{
        {"C1", "c1", PartType::Capacitor},
        {"C2", "c2", PartType::Capacitor},
        {"C3", "c3", PartType::Capacitor},
    }};
    std::array<PartInfo, Resistors + Capacitors> parts{};
    for (std::size_t i = 0; i < Resistors; ++i)
        parts[i] = kResistors[i];
    for (std::size_t i = 0; i < Capacitors; ++i)
        parts[Resistors + i] = kCapacitors[i];
    return parts;
}

// The five places of a multiple-feedback section, X being the node between
// the input element and the op-amp's inverting input; the op-amp's
// non-inverting input is grounded.
enum class MfbPosition { InputToX, XToGround, XToOutput, XToInverting, InvertingToOutput };
inline constexpr std::size_t kMfbPositions = 5;

// Which of the kind's parts sits at each place, by index into its parts.
using MfbTopology = std::array<std::size_t, kMfbPositions>;

// The nodes of any kind's circuit: the input, X and a middle node of its
// own, the op-amp's inverting input and output, ground.
enum class Node { Input, X, Middle, Inverting, Output, Ground };

// One part between two nodes; a kind's circuit is its list of these, in the
// order its netlist lines are written.
struct Element {
    std::size_t part;
    Node from, to;
};

// The five-element MFB's places as elements, in MfbPosition's order.
constexpr std::array<Element, kMfbPositions> mfbElements(const MfbTopology &t)
{
    return {{{t[0], Node::Input, Node::X},
             {t[1], Node::X, Node::Ground},
             {t[2], Node::X, Node::Output},
             {t[3], Node::X, Node::Inverting},
             {t[4], Node::Inverting, Node::Output}}};
}

// What a section passes: a band around f0, or everything below or above
// its corner.
enum class Response { BandPass, LowPass, HighPass };

// A section's noise sources: its kind's resistors in their order, then the
// op-amp's en and in.
using NoiseSourceKeys = std::array<std::string_view, kMaxNoiseSources>;

// Of one section's f0, Q and gain (Figures): d ln(figure) / d ln(part).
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
    Response response;
    std::span<const PartInfo> parts;
    std::span<const Element> elements;
    // The five places, for a kind that is a five-element MFB.
    std::optional<MfbTopology> topology;
    // Whether the kind's design makes every capacitor one value, told as
    // one part "c"; otherwise each is its own part.
    bool sharedCapacitor;
    NoiseSourceKeys noiseSources{};
    std::size_t noiseSourceCount = 0;

    // The ideal op-amp's closed forms (Figures: a band-pass's centre, a
    // low- or high-pass's corner).
    virtual Figures idealFigures(const Section &section) const = 0;
    // The natural frequency and Q of its poles (Q 1/2 for one real pole).
    virtual Figures poles(const Section &section) const = 0;
    // The kind from a stage's figures (f0 in Hz, Q, |gain|), C1 = `c` and
    // any other capacitor as the kind's design sets it; meaningful while
    // gain < gainLimit(q).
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
    SectionModel(SectionKind kind, std::string_view key, int order, Response response, std::span<const PartInfo> parts,
                 std::span<const Element> elements, std::optional<MfbTopology> topology, bool sharedCapacitor)
        : kind(kind)
        , key(key)
        , order(order)
        , response(response)
        , parts(parts)
        , elements(elements)
        , topology(topology)
        , sharedCapacitor(sharedCapacitor)
    {
        for (const PartInfo &part : parts)
            if (part.type == PartType::Resistor)
                noiseSources[noiseSourceCount++] = part.key;
        noiseSources[noiseSourceCount++] = "en";
        noiseSources[noiseSourceCount++] = "in";
    }
};

inline const SectionModel &modelOf(const Section &section)
{
    return modelOf(section.kind);
}

// The index of a part of a kind by name; std::out_of_range when it has none.
std::size_t partIndex(SectionKind kind, std::string_view name);

}  // namespace zentavo::circuit
