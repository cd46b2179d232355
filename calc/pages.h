// The two calculation pages as pure functions of their field texts: each
// returns exactly what the page shows after a recalculation.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zentavo {

struct PageOutcome {
    enum class State {
        Cleared,  // unusable input: every result label becomes empty
        Results,  // every result label gets its text
        Fault,    // the first `written` labels got their text, then `fault` struck
    };

    State state = State::Cleared;
    // Each result label's whole text, unit included ("25.366 Hz", "1.000",
    // "3.183 Mohm"), in the page's writing order (Frequency: f0, B, G, Q;
    // Components: R3, R1, R2); only the first `written` are meaningful.
    std::array<std::string, 4> texts;
    std::size_t written = 0;
    std::string_view fault;  // the fault's text, when state is Fault
    // Each field as it read, in the page's units (kohm, nF, Hz), so that no one
    // reads the texts again; only the fields read before a clearing are set.
    std::array<double, 5> values{};

    // Why the page cleared, when state is Cleared.
    struct Clearing {
        enum class Cause {
            None,
            NotANumber,  // field `field` is refused at 1-based position `errorPos`
            Zero,        // field `field` reads as zero (negative zero included)
            EqualEdges,  // the band edges are equal: no bandwidth
            NoDesign,    // 2 Q Q <= |G|: no MFB filter has these figures
        };
        Cause cause = Cause::None;
        std::size_t field = 0;
        int errorPos = 0;
    };
    Clearing clearing;
};

// Fields Edit1..Edit4: R1, R2, R3 (kohm), C (nF).
PageOutcome calculateFrequencyPage(const std::array<std::string_view, 4> &fields);

// Fields Edit5..Edit9: lower and upper band edge (Hz), gain, C (nF), Q.
PageOutcome calculateComponentsPage(const std::array<std::string_view, 5> &fields);

}  // namespace zentavo
