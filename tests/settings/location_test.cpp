// Where the settings file lives: beside the executable, or in the user's
// configuration folder when that folder cannot be written.
#include "tests/settings/helpers.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace zentavo::settings::test {
namespace {

struct NameCase {
    const char *executable;
    const char *settingsFile;
};

const NameCase kNameCases[] = {
    {"zentavo", "zentavo.ini"},
    {"Zentavo.EXE", "Zentavo.ini"},
    {"zentavo.bin.old", "zentavo.bin.ini"},
    {"dir.d/zentavo", "dir.d/zentavo.ini"},
    {"dir.d/zentavo.", "dir.d/zentavo.ini"},
};

class BesideTheExecutable : public ::testing::TestWithParam<NameCase> {};

TEST_P(BesideTheExecutable, ExtensionReplacedByIni)
{
    const TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.path(GetParam().executable)).absolutePath()));
    EXPECT_EQ(settingsPath(folder.path(GetParam().executable)), folder.path(GetParam().settingsFile));
}

INSTANTIATE_TEST_SUITE_P(Names, BesideTheExecutable, ::testing::ValuesIn(kNameCases));

// Points the user's configuration folder at a folder of the test's own.
class ConfigurationFolder : public ::testing::Test {
protected:
    ConfigurationFolder() { qputenv("XDG_CONFIG_HOME", m_home.path("config").toUtf8()); }
    ~ConfigurationFolder() override
    {
        if (m_saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_saved);
        QCoreApplication::setApplicationName(QString());
    }

    const QByteArray m_saved = qgetenv("XDG_CONFIG_HOME");
    const TempFolder m_home;
    const TempFolder m_program;
};

TEST_F(ConfigurationFolder, UsedWhenTheExecutablesFolderIsMissing)
{
    const QString path = settingsPath(m_program.path("missing/zentavo"));
    EXPECT_EQ(path, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/zentavo.ini");
    EXPECT_TRUE(path.startsWith(m_home.path("config") + '/')) << path.toStdString();
}

TEST_F(ConfigurationFolder, UsedWhenTheExecutablesFolderIsAFile)
{
    ASSERT_TRUE(writeFile(m_program.path("bin"), "a file"));
    const QString path = settingsPath(m_program.path("bin/zentavo.exe"));
    EXPECT_TRUE(path.startsWith(m_home.path("config") + '/')) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/zentavo.ini")) << path.toStdString();
}

TEST_F(ConfigurationFolder, IsCreatedBySavingAndReadBack)
{
    QCoreApplication::setApplicationName("zentavo");
    const QString path = settingsPath(m_program.path("missing/zentavo"));
    ASSERT_EQ(path, m_home.path("config/zentavo/zentavo.ini"));
    const Settings settings = withEdits({{3, "ő"}}, 1);
    save(path, settings);
    EXPECT_EQ(load(settingsPath(m_program.path("missing/zentavo"))), settings);
}

}  // namespace
}  // namespace zentavo::settings::test
