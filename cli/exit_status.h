// zentavo-calc's exit statuses, shared by every command.
#pragma once

namespace zentavo::cli {

// 64, 74 and 78 as sysexits.h names them: EX_USAGE, EX_IOERR and EX_CONFIG.
enum ExitStatus { kResults = 0, kCleared = 1, kFault = 2, kUsage = 64, kIoError = 74, kConfigError = 78 };

// What --help says of them.
inline constexpr const char *kExitStatusHelp =
    "Exit status: 0 results, 1 the page clears (no such filter), 2 a fault,\n"
    "64 a usage error, 74 when writing (or, with --batch, reading) fails,\n"
    "78 when the user's op-amp catalogue is not one.\n";

}  // namespace zentavo::cli
