// Helpers shared by the settings tests: settings with a few fields changed,
// a save's error message, and the shared file helpers in this namespace.
#pragma once

#include "settings/settings.h"
#include "tests/support/files.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace zentavo::settings::test {

using zentavo::test::readFile;
using zentavo::test::TempFolder;
using zentavo::test::writeFile;

// The defaults with the fields numbered 1 to 9 replaced.
inline Settings withEdits(const std::map<int, QString> &edits, int tab = 0)
{
    Settings settings;
    for (const auto &[number, text] : edits)
        settings.edits.at(std::size_t(number - 1)) = text;
    settings.tab = tab;
    return settings;
}

// The message of the WriteError that the save raised.
inline std::string saveError(const QString &path, const Settings &settings)
{
    try {
        save(path, settings);
    } catch (const WriteError &error) {
        return error.what();
    }
    return "no error";
}

}  // namespace zentavo::settings::test
