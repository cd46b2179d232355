// A section's parts by name, through its kind's table of parts.
#include "circuit/section_kind.h"

#include <stdexcept>
#include <string>

namespace zentavo::circuit {

std::size_t partIndex(SectionKind kind, std::string_view name)
{
    const std::span<const PartInfo> parts = modelOf(kind).parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name)
            return i;
    throw std::out_of_range("no part " + std::string(name) + " in a " + std::string(modelOf(kind).key));
}

std::size_t Section::size() const
{
    return modelOf(kind).parts.size();
}

double Section::operator[](std::string_view name) const
{
    return values[partIndex(kind, name)];
}

double &Section::operator[](std::string_view name)
{
    return values[partIndex(kind, name)];
}

}  // namespace zentavo::circuit
