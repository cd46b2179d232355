// parseCatalogue on arbitrary bytes, as a user's opamps.tsv may hold: it
// refuses with a line inside the text or gives parts whose figures keep the
// file's rules, and the listing writes them as JSON and text without fault.
#include "circuit/opamp_catalogue.h"
#include "cli/opamps_command.h"
#include "fuzz/property.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

using namespace zentavo::circuit;

void check(bool condition, const char *what, std::string_view text)
{
    zentavo::fuzz::checkProperty(condition, "catalogue", what, text, 400);
}

bool finiteOrEmpty(const std::optional<double> &value)
{
    return !value || std::isfinite(*value);
}

void checkPart(const CatalogueOpAmp &p, std::string_view text)
{
    for (const auto *figure : {&p.gbw, &p.a0, &p.slew, &p.en, &p.in, &p.supplyMin, &p.supplyMax, &p.swingLow,
                               &p.swingHigh, &p.swingLoad, &p.inputLow, &p.inputHigh, &p.iq})
        check(finiteOrEmpty(*figure), "every figure finite", text);
    for (const auto *positive : {&p.gbw, &p.a0, &p.slew, &p.en, &p.in, &p.supplyMin, &p.supplyMax, &p.swingLoad, &p.iq})
        check(!*positive || **positive > 0, "positive figures above zero", text);
    check(!p.name.empty() && !p.source.empty(), "a name and a source", text);
    check(p.swingLoad.has_value() == (p.swingLow || p.swingHigh), "a load exactly with a swing", text);
    check(!p.supplyMin || !p.supplyMax || *p.supplyMin <= *p.supplyMax, "the supply in order", text);
    std::size_t known = 0;
    for (std::string_view key : catalogueFigureKeys())
        known += hasFigure(p, key);
    check(known > 0 && figureSources(p).size() == known, "a source for each figure given", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<CatalogueOpAmp> parts;
    try {
        parts = parseCatalogue(text);
    } catch (const CatalogueError &fault) {
        const auto lines = std::size_t(std::ranges::count(text, '\n')) + 1;
        check(fault.line() >= 1 && fault.line() <= lines, "the refused line lies in the text", text);
        return 0;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        checkPart(parts[i], text);
        for (std::size_t j = 0; j < i; ++j)
            check(!sameName(parts[i].name, parts[j].name), "names unique", text);
    }
    const std::vector<ListedOpAmp> listed = mergeCatalogues(builtInCatalogue(), parts);
    // Throws on text that is not UTF-8: the reader must have refused it.
    (void)zentavo::cli::catalogueJson(listed).dump();
    (void)zentavo::cli::catalogueText(listed, "opamps.tsv");
    return 0;
}
