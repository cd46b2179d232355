// A 100,000-character field makes a one-line message, not a 100 KB one.
#include "cli/quote.h"

namespace zentavo::cli {
namespace {

constexpr std::size_t kMaxQuoted = 40;

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string quoted(std::string_view text)
{
    if (text.size() <= kMaxQuoted)
        return "\"" + std::string(text) + "\"";
    std::size_t cut = kMaxQuoted;
    while (cut > 0 && continuationByte(text[cut]))
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "\u2026\"";
}

}  // namespace zentavo::cli
