// QSaveFile does the temporary file and the rename; errno, read right after
// each step, gives the reason, since Qt's own error texts are English.
#include "ui/response/safe_write.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace zentavo::response {

namespace {

QString reasonOf(int error, const QString &path)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return QCoreApplication::translate("SafeWrite", "megtelt a lemez");
    case EROFS: return QCoreApplication::translate("SafeWrite", "a fájlrendszer csak olvasható");
    case EACCES:
    case EPERM: return QCoreApplication::translate("SafeWrite", "nincs írási jog a mappához");
    case ENOENT:
    case ENOTDIR: return QCoreApplication::translate("SafeWrite", "a mappa nem létezik");
    case ENAMETOOLONG: return QCoreApplication::translate("SafeWrite", "túl hosszú a fájlnév");
    default: break;
    }
    // errno may be stale when Qt refused before asking the system.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QCoreApplication::translate("SafeWrite", "a mappa nem létezik");
    const QStorageInfo storage(folder.absoluteFilePath());
    if (storage.isReadOnly())
        return QCoreApplication::translate("SafeWrite", "a fájlrendszer csak olvasható");
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return QCoreApplication::translate("SafeWrite", "megtelt a lemez");
    if (file.exists() && !file.isWritable())
        return QCoreApplication::translate("SafeWrite", "a fájl írásvédett");
    if (!folder.isWritable())
        return QCoreApplication::translate("SafeWrite", "nincs írási jog a mappához");
    return QCoreApplication::translate("SafeWrite", "ismeretlen hiba (%1)").arg(error);
}

}  // namespace

QString writeFailure(int error, const QString &path)
{
    if (QFileInfo(path).isDir())
        return QCoreApplication::translate("SafeWrite", "ilyen nevű mappa van");
    return reasonOf(error, path);
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isDir())
        return QCoreApplication::translate("SafeWrite", "ilyen nevű mappa van");
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(errno, path);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        file.cancelWriting();
        return reasonOf(error, path);
    }
    errno = 0;
    if (!file.commit())
        return reasonOf(errno, path);
    return {};
}

QString withExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

}  // namespace zentavo::response
