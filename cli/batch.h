// Batch mode: lines of TAB-separated field texts in, one outcome line out per
// input line.
#pragma once

#include "cli/page_command.h"

namespace zentavo::cli {

// Reads lines from `inputFd` until its end and writes one outcome line for
// each to `outputFd`: "cleared", "ok" TAB text..., "fault" TAB fault-text
// TAB text..., or "error" TAB problem. Returns the exit status: 0, or 74
// when reading or writing fails.
int runBatch(const PageCommand &page, int inputFd, int outputFd);

}  // namespace zentavo::cli
