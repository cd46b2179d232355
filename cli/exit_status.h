// zentavo-calc's exit statuses, shared by every command.
#pragma once

namespace zentavo::cli {

// 64 and 74 as sysexits.h names them: EX_USAGE and EX_IOERR.
enum ExitStatus { kResults = 0, kCleared = 1, kFault = 2, kUsage = 64, kIoError = 74 };

}  // namespace zentavo::cli
