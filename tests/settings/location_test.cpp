// Where the settings file lives: beside the executable, or in the user's
// configuration folder when that folder cannot be written or is one that
// programs are installed into.
#include "tests/settings/helpers.h"

#include <QCoreApplication>
#include <QFile>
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
    EXPECT_EQ(settingsPath(folder.path(GetParam().executable), {}), folder.path(GetParam().settingsFile));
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
    const QString path = settingsPath(m_program.path("missing/zentavo"), {});
    EXPECT_EQ(path, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/zentavo.ini");
    EXPECT_TRUE(path.startsWith(m_home.path("config") + '/')) << path.toStdString();
}

TEST_F(ConfigurationFolder, UsedWhenTheExecutablesFolderIsAFile)
{
    ASSERT_TRUE(writeFile(m_program.path("bin"), "a file"));
    const QString path = settingsPath(m_program.path("bin/zentavo.exe"), {});
    EXPECT_TRUE(path.startsWith(m_home.path("config") + '/')) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/zentavo.ini")) << path.toStdString();
}

TEST_F(ConfigurationFolder, IsCreatedBySavingAndReadBack)
{
    QCoreApplication::setApplicationName("zentavo");
    const QString path = settingsPath(m_program.path("missing/zentavo"), {});
    ASSERT_EQ(path, m_home.path("config/zentavo/zentavo.ini"));
    const Settings settings = withEdits({{3, "ő"}}, 1);
    save(path, settings);
    EXPECT_EQ(load(settingsPath(m_program.path("missing/zentavo"), {})), settings);
}

// A program run from a folder that installs put programs into keeps its
// settings in the configuration folder even where it could write beside
// itself (root running the installed program); anywhere else, beside itself.
// Folders are named relative to a scratch folder, all of them writable.
struct InstallCase {
    const char *name;
    const char *programFolder;
    std::vector<const char *> installFolders;
    bool beside;
};

const InstallCase kInstallCases[] = {
    {"ElsewhereBesideItself", "app", {"bin", "local/bin"}, true},
    {"NoInstallFoldersBesideItself", "bin", {}, true},
    {"InAnInstallFolderInTheConfiguration", "bin", {"usr/bin", "bin"}, false},
    {"InstallFolderWithTrailingSlash", "local/bin", {"local/bin/"}, false},
    {"InstallFolderSpelledWithDots", "local/bin", {"app/../local/bin"}, false},
    {"InstallFolderReachedThroughALink", "linked-bin", {"usr/bin"}, false},
    {"BelowAnInstallFolderBesideItself", "bin/tools", {"bin"}, true},
    {"MissingInstallFolderIsNoMatch", "app", {"missing"}, true},
    {"SameNameElsewhereIsNoMatch", "app/bin", {"bin"}, true},
};

class InstalledProgram : public ConfigurationFolder, public ::testing::WithParamInterface<InstallCase> {
protected:
    void SetUp() override
    {
        for (const char *folder : {"app", "app/bin", "bin", "bin/tools", "local/bin", "usr/bin"})
            ASSERT_TRUE(QDir().mkpath(m_program.path(folder)));
        // As /bin is /usr/bin on a merged /usr.
        ASSERT_TRUE(QFile::link(m_program.path("usr/bin"), m_program.path("linked-bin")));
    }
};

TEST_P(InstalledProgram, KeepsItsSettingsOutOfTheInstallFolder)
{
    const InstallCase &c = GetParam();
    QStringList installFolders;
    for (const char *folder : c.installFolders)
        installFolders << m_program.path(folder);
    const QString executable = m_program.path(c.programFolder) + "/zentavo";
    const QString expected = c.beside
                                 ? m_program.path(c.programFolder) + "/zentavo.ini"
                                 : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/zentavo.ini";
    EXPECT_EQ(settingsPath(executable, installFolders), expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, InstalledProgram, ::testing::ValuesIn(kInstallCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The system's own program folder, which root can write: the configuration folder.
TEST_F(ConfigurationFolder, SystemProgramFolderWritableByRootIsNotUsed)
{
    const QString path = settingsPath("/usr/bin/zentavo", {"/usr/bin", "/usr/local/bin"});
    EXPECT_TRUE(path.startsWith(m_home.path("config") + '/')) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/zentavo.ini")) << path.toStdString();
}

// The user's other files live beside the settings file, wherever that is.
TEST_F(ConfigurationFolder, UsersFilesLieBesideTheSettingsFile)
{
    QCoreApplication::setApplicationName("zentavo");
    const QString installed = settingsPath("/usr/bin/zentavo", installFolders("/opt/zentavo/bin"));
    EXPECT_EQ(besideSettings(installed, "opamps.tsv"), m_home.path("config/zentavo/opamps.tsv"));
    EXPECT_EQ(besideSettings(settingsPath(m_program.path("zentavo"), {}), "opamps.tsv"), m_program.path("opamps.tsv"));
    EXPECT_EQ(installFolders("/opt/zentavo/bin"), QStringList({"/usr/bin", "/usr/local/bin", "/opt/zentavo/bin"}));
}

}  // namespace
}  // namespace zentavo::settings::test
