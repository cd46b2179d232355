// The schematic's words in the user's language, the file written safely.
#include "cli/schematic_output.h"

#include "cli/output.h"
#include "cli/translated.h"

#include "circuit/schematic.h"

#include <string>

namespace zentavo::cli {

void writeSchematicOption(const Arguments &args, std::span<const circuit::Section> stages)
{
    const std::optional<std::string_view> &file = args[Option::Svg];
    if (!file)
        return;
    const circuit::SchematicTexts texts{translated(QT_TRANSLATE_NOOP("zentavo-calc", "BE")),
                                        translated(QT_TRANSLATE_NOOP("zentavo-calc", "KI")),
                                        translated(QT_TRANSLATE_NOOP("zentavo-calc", "%1. fokozat"))};
    const std::string svg = circuit::schematicSvg(circuit::layoutSchematic(circuit::schematicStages(stages), texts));
    const std::string path(*file);
    if (const std::string reason = writeFileReplacing(path, svg); !reason.empty())
        throw WriteFailed{"zentavo-calc: cannot write " + path + ": " + reason + "\n"};
}

}  // namespace zentavo::cli
