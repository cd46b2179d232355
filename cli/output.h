// Writing zentavo-calc's answers: every byte or a failure the caller reports.
#pragma once

#include <string_view>

namespace zentavo::cli {

// Writes all of `text` to `fd`, retrying after signals; false with errno set
// when a write fails.
bool writeAll(int fd, std::string_view text);

// `out` to standard output and `err` to standard error; `status` when
// standard output took everything, else kIoError with the reason on
// standard error.
int finish(std::string_view out, std::string_view err, int status);

// "zentavo-calc: cannot write standard output: No space left on device".
void reportWriteFailure(int error);

}  // namespace zentavo::cli
