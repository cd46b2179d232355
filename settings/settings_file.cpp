#include "settings/settings_file.h"

#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zentavo::settings {

// Copied, not mapped: a mapping faults the whole program if another one
// shortens the file while it is read.
IniFile readSettingsFile(const QString &path)
{
    QFile source(path);
    return IniFile(source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray());
}

IniFile readSettingsFileForUpdate(const QString &fullPath)
{
    QFile existing(fullPath);
    if (existing.exists() && !existing.open(QIODevice::ReadOnly))
        throw WriteError(fullPath);
    return IniFile(existing.isOpen() ? existing.readAll() : QByteArray());
}

void writeSettingsFile(const QString &fullPath, const IniFile &file)
{
    QDir().mkpath(QFileInfo(fullPath).absolutePath());
    const QByteArray bytes = file.toBytes();
    QSaveFile target(fullPath);
    // commit() would rename the file over the target even when flushing its
    // buffer failed, so the flush is checked here; a failure discards it.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.flush()
        || !target.commit())
        throw WriteError(fullPath);
}

}  // namespace zentavo::settings
