// A band-pass of order 2n as n inverting MFB stages: the ideal design from a
// low-pass prototype, and a built cascade's figures, ideal or with op-amps.
#pragma once

#include "circuit/filter.h"
#include "circuit/opamp.h"
#include "circuit/prototype.h"
#include "circuit/section_kind.h"
#include "circuit/series.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zentavo::circuit {

// How the stages make the band: band-pass stages staggered about fm, or a
// high-pass side at FL followed by a low-pass side at FH (hp_lp.h).
enum class Topology { Staggered, HighPassLowPass };

// "staggered", "hp-lp".
std::string_view topologyKey(Topology topology);

// The staggered design's stages.
inline constexpr SectionKind kStaggeredKind = SectionKind::MfbBandPass;

// Band edges in Hz (0 < fl < fh) and the gain whose magnitude is the peak of
// the whole response; C is every capacitor, in farad (hp-lp: every
// high-pass capacitor but C2, the others chosen from `capacitors`).
struct CascadeRequest {
    Prototype prototype;
    double fl, fh, gain, c;
    Topology topology = Topology::Staggered;
    Series capacitors = Series::E6;
};

// One stage of the ideal cascade: centre frequency in Hz, quality factor and
// peak |gain|.
struct Stage {
    double f0, q, gain;
};

enum class DesignError {
    None,
    InvalidInput,   // prototype out of range, fl or fh not 0 < fl < fh, zero gain, C <= 0
    GainTooHigh,    // some stage needs a peak gain of 2 Q^2 or more
    BandTooNarrow,  // hp-lp: fh / fl below minRatio
};

// Stages: staggered, each band-pass's f0, Q and peak gain; hp-lp, each
// section's Figures (corner, Q, pass-band gain).
struct CascadeDesign {
    CascadeRequest request;
    DesignError error = DesignError::None;
    std::vector<Stage> stages;   // signal order: staggered by ascending f0, hp-lp as designHighPassLowPass
    std::vector<Section> parts;  // one per stage; empty unless the design exists
    // The op-amp the parts are compensated for (compensateCascade); none
    // when they are the ideal op-amp's.
    std::optional<OpAmp> opamp;
    int sign = 1;  // of the whole at fm: (-1)^stages, each stage inverts
    // Gains below this magnitude can be built (unless InvalidInput); with
    // GainTooHigh, `failingStage` is the stage (index into stages) that sets it.
    double maxGain = 0;
    int failingStage = -1;
    // hp-lp: the narrowest fh / fl the form reaches, and the corners (Hz)
    // the prototype is scaled to on each side, about sqrt(fl fh).
    double minRatio = 0, lowCorner = 0, highCorner = 0;

    bool exists() const { return error == DesignError::None; }
};

// The n stages of the band-pass transform s -> (s^2 + wm^2) / (s Bw), with
// equal |gain| at fm = sqrt(fl fh); empty when the inputs are out of range.
std::vector<Stage> bandPassStages(const Prototype &prototype, double fl, double fh, double gain);

// By the request's topology: staggered, each stage an MFB band-pass with
// equal capacitors (its kind's design); hp-lp, designHighPassLowPass.
CascadeDesign designCascade(const CascadeRequest &request);

// Whichever form suits the band, the request's topology aside: hp-lp for a
// band wider than an octave (fh > 2 fl), staggered otherwise; each gives way
// to the other where it is refused (staggered for the gain, hp-lp as too
// narrow). When both are refused, the first form's refusal.
CascadeDesign designEitherForm(CascadeRequest request);

// One staggered stage's parts by its kind's design, for an ideal op-amp.
Section stageParts(const Stage &stage, double c);

// The design's parts for the ideal op-amp: its own unless compensated.
std::vector<Section> idealParts(const CascadeDesign &design);

// Figures of a built cascade. The edges are the lowest and highest
// frequencies where |H| is edgeLevel(prototype) times the peak g.
struct CascadeFigures {
    double fl, fh, fm, b, g;  // Hz, Hz, sqrt(fl fh), fh - fl, peak |H|
    double rippleDb;          // peak over the least |H| between the outer maxima; 0 with one maximum
    double fl3db, fh3db;      // the outermost frequencies where |H| is g / sqrt(2)
};

// Each stage with its own op-amp of this kind when one is given.
std::complex<double> cascadeTransfer(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                                     double frequency);

// Any positive parts, stages in signal order; ~1e-9 relative or better.
CascadeFigures realisedCascade(std::span<const Section> stages, const Prototype &prototype);
// Each stage with its own op-amp of this kind; the ideal's figures for nullopt.
CascadeFigures realisedCascade(std::span<const Section> stages, const std::optional<OpAmp> &opamp,
                               const Prototype &prototype);

// The whole's -3 dB band as built, each stage with the op-amp when one is
// given: its outermost edges and their geometric centre, the fm that every
// figure "at fm" (noise, the burst, the group delay) is taken at. A whole of
// low-passes alone runs from 0 Hz to its corner, one of high-passes alone from
// its corner up; fm is then that corner.
struct BuiltBand {
    double fl, fh, fm;
};

BuiltBand builtBand(std::span<const Section> stages, const std::optional<OpAmp> &opamp);

// Low-pass or high-pass when every stage is one, else band-pass (a
// high-pass and a low-pass side pass a band between them).
Response wholeResponse(std::span<const Section> stages);

// The smallest GBW (within 1 %), the same in every stage with open-loop gain
// a0, that keeps fm, B and G of the whole within 1 % of the ideal op-amp's;
// nullopt when none is enough.
std::optional<double> cascadeGbwNeeded(std::span<const Section> stages, double a0, const Prototype &prototype);

}  // namespace zentavo::circuit
