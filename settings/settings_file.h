// The settings file as a whole, shared by every section kept in it: reading
// it never throws, writing replaces it atomically or not at all.
#pragma once

#include "settings/ini_file.h"

#include <QString>

namespace zentavo::settings {

// The file's contents; a missing or unreadable file reads as an empty one.
IniFile readSettingsFile(const QString &path);

// The file at `fullPath`, to be changed and written back. Throws WriteError
// when it exists but cannot be read: rewriting it would lose what it holds.
IniFile readSettingsFileForUpdate(const QString &fullPath);

// Replaces the file at `fullPath` with `file`. Throws WriteError, leaving the
// previous file untouched.
void writeSettingsFile(const QString &fullPath, const IniFile &file);

}  // namespace zentavo::settings
