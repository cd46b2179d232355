// Writing zentavo-calc's answers: every byte or a failure the caller reports.
#pragma once

#include <string>
#include <string_view>

namespace zentavo::cli {

// Writes all of `text` to `fd`, retrying after signals; false with errno set
// when a write fails.
bool writeAll(int fd, std::string_view text);

// `out` to standard output and `err` to standard error; `status` when
// standard output took everything, else kIoError with the reason on
// standard error.
int finish(std::string_view out, std::string_view err, int status);

// Writes `text` to the file at `path` so that a failure leaves an existing
// file as it was: a temporary file beside it, renamed over it (through a
// symbolic link, over its target). A device or a pipe, such as /dev/stdout,
// is written straight. 0, or the errno of the step that failed.
int writeFileReplacing(const std::string &path, std::string_view text);

// "zentavo-calc: cannot write standard output: No space left on device".
void reportWriteFailure(int error);

}  // namespace zentavo::cli
