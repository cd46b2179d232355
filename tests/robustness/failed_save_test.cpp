// A save that cannot happen says "Unable to write to <full path>" and leaves
// whatever was there byte for byte.
#include "settings/settings.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using zentavo::settings::Settings;
using zentavo::settings::WriteError;
using zentavo::test::readFile;
using zentavo::test::writeFile;

const QByteArray kOldFile = "; kept\r\n[Edit]\r\nEdit1=old\r\nTab=1\r\n";

// What a save of `value` to `path` does: "" when it throws the right
// message, otherwise what went wrong.
std::string saveFailure(const QString &path, const Settings &value)
{
    try {
        zentavo::settings::save(path, value);
        return "the save went through";
    } catch (const WriteError &error) {
        const std::string expected = "Unable to write to " + path.toStdString();
        return error.what() == expected ? "" : std::string("message: ") + error.what();
    }
}

class FailedSave : public testing::Test {
protected:
    void SetUp() override
    {
        // Readable by the unprivileged user of the read-only case.
        QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther);
    }
    QString at(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(FailedSave, UnderARegularFile)
{
    ASSERT_TRUE(writeFile(at("plain"), kOldFile));
    EXPECT_EQ(saveFailure(at("plain/zentavo.ini"), Settings{}), "");
    EXPECT_EQ(readFile(at("plain")), kOldFile);
}

TEST_F(FailedSave, ADirectoryWhereTheFileShouldBe)
{
    ASSERT_TRUE(QDir().mkpath(at("zentavo.ini")));
    ASSERT_TRUE(writeFile(at("zentavo.ini/inside"), kOldFile));
    EXPECT_EQ(saveFailure(at("zentavo.ini"), Settings{}), "");
    EXPECT_TRUE(QFileInfo(at("zentavo.ini")).isDir());
    EXPECT_EQ(readFile(at("zentavo.ini/inside")), kOldFile);
}

TEST_F(FailedSave, AValueWithALineBreak)
{
    ASSERT_TRUE(writeFile(at("zentavo.ini"), kOldFile));
    Settings value;
    value.edits[4] = QStringLiteral("two\nlines");
    EXPECT_EQ(saveFailure(at("zentavo.ini"), value), "");
    EXPECT_EQ(readFile(at("zentavo.ini")), kOldFile);
}

// Runs `body` in a child that has dropped root, since root writes into any
// folder; its exit status is whether `body` held.
bool holdsUnprivileged(const std::function<bool()> &body)
{
    const pid_t child = fork();
    if (child == 0) {
        const passwd *nobody = getpwnam("nobody");
        if (geteuid() == 0
            && (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FailedSave, AFolderThatCannotBeWritten)
{
    ASSERT_TRUE(QDir().mkpath(at("readonly")));
    const QString path = at("readonly/zentavo.ini");
    ASSERT_TRUE(writeFile(path, kOldFile));
    QFile::setPermissions(at("readonly"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    EXPECT_TRUE(holdsUnprivileged([&] { return saveFailure(path, Settings{}).empty(); }));
    EXPECT_EQ(readFile(path), kOldFile);
    EXPECT_EQ(QDir(at("readonly")).entryList(QDir::Files | QDir::Hidden), QStringList{"zentavo.ini"});
}

}  // namespace
