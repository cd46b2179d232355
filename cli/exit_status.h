// zentavo-calc's exit statuses, shared by every command.
#pragma once

namespace zentavo::cli {

// 64, 74 and 78 as sysexits.h names them: EX_USAGE, EX_IOERR and EX_CONFIG.
enum ExitStatus { kResults = 0, kCleared = 1, kFault = 2, kUsage = 64, kIoError = 74, kConfigError = 78 };

}  // namespace zentavo::cli
