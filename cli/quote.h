// An argument as a message quotes it: in double quotes, cut to a readable length.
#pragma once

#include <string>
#include <string_view>

namespace zentavo::cli {

// At most 40 bytes of `text`, never a split UTF-8 character, "…" when cut:
// "\"1e400\"", "\"0000000000…\"".
std::string quoted(std::string_view text);

}  // namespace zentavo::cli
