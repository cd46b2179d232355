// Small file helpers shared by the robustness tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zentavo::robustness {

inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace zentavo::robustness
