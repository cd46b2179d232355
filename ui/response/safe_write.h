// Writing an export so that a failure leaves the old file as it was, and
// saying why it failed in the user's language.
#pragma once

#include <QByteArray>
#include <QString>

namespace zentavo::response {

// What the window's "Mentés" writes.
enum class ExportFormat { Png, Svg, Csv, Netlist };

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`. Empty on success; otherwise one line in the user's language naming the reason
// (full disk, no permission, read-only file system, ...).
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

// Why writing `path` failed, `error` being errno right after the failure, in
// the same words: for a save made elsewhere (the settings file).
QString writeFailure(int error, const QString &path);

// `path` with ".extension" added when its file name has no extension.
QString withExtension(const QString &path, const QString &extension);

}  // namespace zentavo::response
