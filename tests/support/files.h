// Files for tests and benchmarks: a folder removed with everything in it when
// its owner goes, and whole-file reads and writes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace zentavo::test {

// A temporary folder of the test's own; gone with everything in it at the end.
class TempFolder {
public:
    bool isValid() const { return m_dir.isValid(); }
    // A file in the folder; by default the settings file's name.
    QString path(const QString &name = QStringLiteral("zentavo.ini")) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// The same as text, for the tests that name files as std::string.
inline std::string readText(const std::string &path)
{
    return readFile(QString::fromStdString(path)).toStdString();
}

// Replaces the file's content; false when that did not fully happen.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);

}  // namespace zentavo::test
