// How a fuzz target stops on a broken property: it says which, with the text
// it broke on where that helps, and aborts so that libFuzzer keeps the input.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zentavo::fuzz {

inline void checkProperty(bool condition, const char *target, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s property broken: %s\n", target, what);
    std::abort();
}

// The text is cut after `shown` bytes.
inline void checkProperty(bool condition, const char *target, const char *what, std::string_view text,
                          std::size_t shown)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s property broken: %s\ntext (%zu bytes): \"%.*s\"\n", target, what, text.size(),
                 int(std::min(text.size(), shown)), text.data());
    std::abort();
}

}  // namespace zentavo::fuzz
