// The op-amp and the supply as the built-filter commands' options choose
// them: --opamp from the catalogue (the user's file included) under the
// typed figures, --supply with --vref, --full-scale.
#pragma once

#include "cli/arguments.h"
#include "cli/report_format.h"

#include "circuit/analysis.h"
#include "circuit/opamp.h"
#include "circuit/opamp_catalogue.h"
#include "circuit/supply.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo::cli {

struct ChosenOpAmp {
    circuit::OpAmp opamp;
    std::string name;                         // the catalogue's spelling; empty without --opamp
    std::vector<std::string_view> defaulted;  // figures the part leaves empty and no option gives
};

// Whether an op-amp is chosen at all (--opamp, --gbw or --a0): the
// commands that may take the ideal one take it otherwise.
bool opAmpChosen(const Arguments &args);

// --opamp NAME's figures (an unknown name is a usage problem naming the
// close ones), or the defaults; then --gbw and --a0 over them.
ChosenOpAmp readChosenOpAmp(const Arguments &args);

// --en NV and --in PA (zero allowed) over the chosen part's noise.
void readNoiseFigures(const Arguments &args, ChosenOpAmp &chosen);

// The built-in catalogue merged with the user's.
std::vector<circuit::ListedOpAmp> fullCatalogue();

// --supply ±V, +-V (dual) or V (single, with --vref V or half of it);
// empty without --supply.
std::optional<circuit::Supply> readSupply(const Arguments &args);

// --full-scale V rms, the default when not given.
double readFullScale(const Arguments &args);

// What parts, check and cascade take beyond the op-amp's figures.
struct DesignOptions {
    ChosenOpAmp chosen;
    std::optional<circuit::Supply> supply;
    double fullScale;  // V rms at the output
    bool fit;
    std::optional<double> snrDb;  // --snr, only with --fit
};

// The op-amp, the supply, --full-scale, --fit and --snr, in that order.
DesignOptions readDesignOptions(const Arguments &args);

// The options into the analysis's request: the op-amp, the full scale, the
// supply and, with --fit, the whole catalogue to judge.
void applyDesignOptions(circuit::AnalysisRequest &request, const DesignOptions &options);

// "Műveleti erősítő: TL072" and which figures took the defaults; empty
// without --opamp.
std::string opAmpNameText(const ChosenOpAmp &chosen);

// {"name", "defaulted"} with --opamp, else an empty object.
Json opAmpNameJson(const ChosenOpAmp &chosen);

}  // namespace zentavo::cli
