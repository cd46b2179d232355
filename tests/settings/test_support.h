// Helpers shared by the settings tests: a folder of the test's own, exact file
// bytes, and readable failure output for QString and Settings.
#pragma once

#include "settings/settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zentavo::settings {

inline void PrintTo(const Settings &settings, std::ostream *out)
{
    for (const QString &edit : settings.edits) {
        ::PrintTo(edit, out);
        *out << ' ';
    }
    *out << "tab " << settings.tab;
}

namespace test {

// Removed with everything in it when the test ends.
class Folder {
public:
    Folder() { EXPECT_TRUE(m_dir.isValid()); }
    QString path(const QString &name = QStringLiteral("zentavo.ini")) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The defaults with the fields numbered 1 to 9 replaced.
inline Settings withEdits(const std::map<int, QString> &edits, int tab = 0)
{
    Settings settings;
    for (const auto &[number, text] : edits)
        settings.edits.at(std::size_t(number - 1)) = text;
    settings.tab = tab;
    return settings;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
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

}  // namespace test
}  // namespace zentavo::settings
