// The settings file: the nine field texts and the selected page, kept in
// section "Edit" of an INI file between runs.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <stdexcept>

namespace zentavo::settings {

struct Settings {
    // Edit1..Edit9, exactly as typed.
    std::array<QString, 9> edits{"75", "2.49", "150", "330", "9.95", "10.05", "10", "1000", "100"};
    // Index of the selected page: 0 Frequency, 1 Components; anything else as stored.
    int tab = 0;

    bool operator==(const Settings &) const = default;
};

// A save that did not happen; what() is "Unable to write to <full path>".
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString &path);
};

// Reads the file; a missing file, section or key gives that entry's default.
// Never throws.
Settings load(const QString &path);

// Writes the ten entries atomically, keeping every other line of an existing
// file. Throws WriteError, leaving the previous file untouched.
void save(const QString &path, const Settings &value);

// The "Tab" entry's text as a page index (0 for anything unreadable).
int tabIndexFromText(const QString &text);

// Where the settings of the executable at `executablePath` live: beside it
// with its extension replaced by ".ini" when that folder is writable and not
// one of `installFolders` (where a package or an install puts programs, which
// no user's settings belong in, even when root can write there), otherwise
// the same file name in the user's configuration folder.
QString settingsPath(const QString &executablePath, const QStringList &installFolders);

// Where packages and installs put programs: /usr/bin, /usr/local/bin and the
// build's own install folder `installBindir`.
QStringList installFolders(const QString &installBindir);

// A file of the user's kept in the folder of the settings file at
// `settingsPath`: "/home/u/.config/zentavo/opamps.tsv".
QString besideSettings(const QString &settingsPath, const QString &fileName);

}  // namespace zentavo::settings
