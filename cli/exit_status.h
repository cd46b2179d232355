// zentavo-calc's exit statuses, shared by every command.
#pragma once

namespace zentavo::cli {

enum ExitStatus { kResults = 0, kCleared = 1, kFault = 2, kUsage = 64 };

}  // namespace zentavo::cli
