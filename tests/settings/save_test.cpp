// Writing the settings file: new files byte for byte, existing files changed
// only where a value changes, every text read back exactly, failures safe.
#include "tests/settings/helpers.h"

#include <csignal>
#include <sys/resource.h>

namespace zentavo::settings::test {
namespace {

// "EditN=default" lines, CR LF ended, for fields `first` to 9.
QByteArray defaultLines(int first)
{
    QByteArray lines;
    // A start of 7 gives the lines for Edit7=10, Edit8=1000 and Edit9=100. Tab is left out, so
    // callers add it where they expect it.
    for (int number = first; number <= 9; ++number)
        lines +=
            "Edit" + QByteArray::number(number) + '=' + Settings{}.edits.at(std::size_t(number - 1)).toUtf8() + "\r\n";
    return lines;
}

// Fixes the whole layout of a new file: no byte order mark, CR LF after every line including the
// last, the fields in order and Tab at the end.
TEST(Writing, NewFileIsWrittenAsWindowsWritesIt)
{
    const TempFolder folder;
    save(folder.path(), Settings{});
    EXPECT_EQ(readFile(folder.path()),
              "[Edit]\r\nEdit1=75\r\nEdit2=2.49\r\nEdit3=150\r\nEdit4=330\r\nEdit5=9.95\r\nEdit6=10.05\r\n"
              "Edit7=10\r\nEdit8=1000\r\nEdit9=100\r\nTab=0\r\n");
}

// Every key is present, since a missing one would be added and change the file. The first file
// mixes LF, CR and CR LF, quotes some values and has no final line break; none of this may be
// normalised while the values are equal.
const QByteArray kUnchangedFiles[] = {
    "\xEF\xBB\xBF; kept\n[other]\nA = 1\n\n[ edit ]\n Edit1 = \" 5\" \nEdit2='2.49'\rEdit3=150\r\nEdit4=330\n"
    "Edit5=9.95\nEdit6=10.05\nEdit7=10\nEdit8=1000\nEdit9=100\ntab=1",
    // Windows-1250, as the older program writes Hungarian texts.
    "; \xE1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p\r\n[Edit]\r\nEdit1=\xD5\xDB\r\nEdit2=2.49\r\nEdit3=150\r\n"
    "Edit4=330\r\nEdit5=9.95\r\nEdit6=10.05\r\nEdit7=10\r\nEdit8=1000\r\nEdit9=100\r\nTab=0\r\n",
};

class Unchanged : public ::testing::TestWithParam<QByteArray> {};

TEST_P(Unchanged, SavingWhatWasLoadedChangesNoByte)
{
    const TempFolder folder;
    ASSERT_TRUE(writeFile(folder.path(), GetParam()));
    // The values just loaded equal those in the file, so the save has no line to rewrite.
    save(folder.path(), load(folder.path()));
    EXPECT_EQ(readFile(folder.path()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Files, Unchanged, ::testing::ValuesIn(kUnchangedFiles));

// The save must turn the bytes before into exactly the bytes after, and these must load as the
// same settings again.
struct UpdateCase {
    const char *name;
    QByteArray before;
    Settings settings;
    QByteArray after;
};

// Missing keys go behind the last line of the section that is not blank, ahead of the blank lines
// that separate it from the next, and end in CR LF even in a file that uses LF or CR. A value is
// quoted only if reading would alter it bare: " 5" and 'a' get quotes, a=b and a lone quote do
// not. Lines whose value already matches keep their spacing, as "  edit2 = 2.49" does. A file
// without a final line break gets one before the new section.
const UpdateCase kUpdateCases[] = {
    {"foreign_sections_and_comments_kept",
     "; Zentavo\r\n[Window]\r\nLeft=10\r\n\r\n[edit]\r\n  edit2 = 2.49\r\nEdit1=1\r\nUnknown=keep\r\n; note\r\n\r\n"
     "[Other]\nX=1\n",
     withEdits({{1, "7"}}, 1),
     "; Zentavo\r\n[Window]\r\nLeft=10\r\n\r\n[edit]\r\n  edit2 = 2.49\r\nEdit1=7\r\nUnknown=keep\r\n; note\r\n"
         + defaultLines(3) + "Tab=1\r\n\r\n[Other]\nX=1\n"},
    {"missing_section_appended", "[Other]\nX=1", Settings{},
     "[Other]\nX=1\r\n\r\n[Edit]\r\n" + defaultLines(1) + "Tab=0\r\n"},
    {"byte_order_mark_and_line_ends_kept", "\xEF\xBB\xBF[Edit]\rEdit1=1\rTab=0\r", withEdits({{1, "2"}}, -1),
     "\xEF\xBB\xBF[Edit]\rEdit1=2\rTab=-1\r" + defaultLines(2)},
    {"first_copies_updated", "[Edit]\nEdit1=a\nEdit1=b\n\n[Other]\n[Edit]\nEdit2=c\n", withEdits({{1, "x"}}),
     "[Edit]\nEdit1=x\nEdit1=b\n" + defaultLines(2) + "Tab=0\r\n\n[Other]\n[Edit]\nEdit2=c\n"},
    {"odd_values_quoted", "[Edit]\nEdit1=x\nEdit2=x\nEdit3=x\n",
     withEdits({{1, " 5"}, {2, "75 "}, {3, "'a'"}, {4, "a=b"}, {5, "\""}, {6, ""}}),
     "[Edit]\nEdit1=\" 5\"\nEdit2=\"75 \"\nEdit3=\"'a'\"\nEdit4=a=b\r\nEdit5=\"\r\nEdit6=\r\n" + defaultLines(7)
         + "Tab=0\r\n"},
    {"windows_1250_file_stays_windows_1250", "[Megjegyz\xE9s]\r\nA=\xF5\r\n[Edit]\r\nEdit1=1\r\n",
     withEdits({{1, "ű"}}), "[Megjegyz\xE9s]\r\nA=\xF5\r\n[Edit]\r\nEdit1=\xFB\r\n" + defaultLines(2) + "Tab=0\r\n"},
    {"windows_1250_file_without_the_letter_turns_utf8", "[Megjegyz\xE9s]\r\nA=\xF5\r\n[Edit]\r\nEdit1=1\r\n",
     withEdits({{1, "Ж"}}), "[Megjegyzés]\r\nA=ő\r\n[Edit]\r\nEdit1=Ж\r\n" + defaultLines(2) + "Tab=0\r\n"},
    // "Ăˇ" in Windows-1250 is "\xC3\xA1", which would read as UTF-8 "á".
    {"windows_1250_bytes_that_read_as_utf8_turn_utf8", "[Edit]\r\nEdit1=\xF5\r\n", withEdits({{1, "Ăˇ"}}),
     "[Edit]\r\nEdit1=Ăˇ\r\n" + defaultLines(2) + "Tab=0\r\n"},
    {"key_without_equals_is_the_key", "[Edit]\r\nEdit1\r\n  edit2 \t\r\nEdit3 x\r\nEdit1=later\r\n",
     withEdits({{1, ""}, {2, "8"}}),
     "[Edit]\r\nEdit1=\r\nedit2=8\r\nEdit3 x\r\nEdit1=later\r\n" + defaultLines(3) + "Tab=0\r\n"},
};

class Updating : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(Updating, ChangesOnlyTheWrittenValues)
{
    const TempFolder folder;
    ASSERT_TRUE(writeFile(folder.path(), GetParam().before));
    save(folder.path(), GetParam().settings);
    EXPECT_EQ(readFile(folder.path()), GetParam().after);
    // The exact bytes alone would not show that load() picks the encoding the save chose; reading
    // them back does.
    EXPECT_EQ(load(folder.path()), GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(Files, Updating, ::testing::ValuesIn(kUpdateCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Many of these would change if written bare: blanks at the ends would be trimmed and a matching
// pair of quotes removed. A semicolon or a bracket is harmless behind the equals sign. Line breaks
// are absent because saving refuses them, as tested below.
const QString kOddTexts[] = {
    "2,49",
    "",
    " 5",
    "75 ",
    "\t7\t",
    "  ",
    "a=b",
    "=",
    "\"x\"",
    "'y'",
    "\"",
    "'",
    "\"\"",
    "\"a'",
    "x\"",
    "; x",
    "[Edit]",
    "árvíztűrő tükörfúrógép ŐŰ",
    QString(5000, u'x'),
};

class RoundTrip : public ::testing::TestWithParam<QString> {};

TEST_P(RoundTrip, TextReadsBackExactly)
{
    const TempFolder folder;
    // Two separate fields hold the text and Tab is negative, so the comparison also notices a text
    // that disturbs the lines around it.
    const Settings settings = withEdits({{2, GetParam()}, {9, GetParam()}}, -1);
    save(folder.path(), settings);  // a new file
    EXPECT_EQ(load(folder.path()), settings);
    // Puts the defaults back, so the next save has to replace existing values; otherwise it would
    // find them equal and write nothing new.
    save(folder.path(), withEdits({}));
    save(folder.path(), settings);  // an existing key
    EXPECT_EQ(load(folder.path()), settings);
}

INSTANTIATE_TEST_SUITE_P(Texts, RoundTrip, ::testing::ValuesIn(kOddTexts));

// Failures

const QByteArray kOldFile = "; kept\r\n[Edit]\r\nEdit1=old\r\n";

class LineBreak : public ::testing::TestWithParam<QString> {};

TEST_P(LineBreak, IsRefusedAndNothingIsWritten)
{
    const TempFolder folder;
    ASSERT_TRUE(writeFile(folder.path(), kOldFile));
    // A line break inside a value would end its line, so "a\nb" would read back as "a" followed by
    // a stray line. One such field refuses the whole save: Edit1, which would otherwise change
    // from old to 75, stays too.
    EXPECT_EQ(saveError(folder.path(), withEdits({{5, GetParam()}})),
              "Unable to write to " + folder.path().toStdString());
    EXPECT_EQ(readFile(folder.path()), kOldFile);

    // With no file there beforehand, the refusal must not leave an empty or partial one behind.
    const QString newPath = folder.path("new.ini");
    EXPECT_EQ(saveError(newPath, withEdits({{9, GetParam()}})), "Unable to write to " + newPath.toStdString());
    EXPECT_FALSE(QFile::exists(newPath));
}

// A break at the very end, or as the whole text, is refused as well and not trimmed away.
INSTANTIATE_TEST_SUITE_P(Values, LineBreak, ::testing::Values("a\nb", "a\rb", "a\r\nb", "\n", "x\r"));

TEST(Failure, FolderInPlaceOfTheFile)
{
    const TempFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.path()));
    EXPECT_EQ(saveError(folder.path(), Settings{}), "Unable to write to " + folder.path().toStdString());
}

TEST(Failure, FileInPlaceOfTheFolder)
{
    const TempFolder folder;
    ASSERT_TRUE(writeFile(folder.path("plain"), "not a folder"));
    // The parent of this path is an ordinary file, so the folder cannot be created. The save must
    // report that and not replace the file in its way.
    const QString path = folder.path("plain/zentavo.ini");
    EXPECT_EQ(saveError(path, Settings{}), "Unable to write to " + path.toStdString());
    EXPECT_EQ(readFile(folder.path("plain")), "not a folder");
}

// Holds writes beyond a few bytes (as a full disk would), for root too.
class FileSizeLimit {
public:
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Only the soft limit drops, to 16 bytes. The hard limit stays, because a process without
        // privileges could not raise it again when restoring. In a new default file, 16 bytes
        // reach just to the end of "Edit1=75".
        const rlimit limit{16, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal ends the process when a write exceeds the limit. Ignored, it lets
        // the write fail with an error that save() can report.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the handler returns, so the default action is never in force
        // together with the small limit.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    // The limit and the signal handler belong to the whole process, so an object of this class
    // affects every file write while it lives.
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST(Failure, WriteFailingHalfWayLeavesTheOldFile)
{
    const TempFolder folder;
    ASSERT_TRUE(writeFile(folder.path(), kOldFile));
    std::string error;
    {
        // The block ends the limit before the checks run, so that reporting a failure to a file is
        // not cut short too. The message is declared outside to outlive it.
        const FileSizeLimit fullDisk;
        error = saveError(folder.path(), Settings{});
    }
    EXPECT_EQ(error, "Unable to write to " + folder.path().toStdString());
    EXPECT_EQ(readFile(folder.path()), kOldFile);
    // Hidden files are listed as well, so a temporary file left behind by the failed save would
    // show up here.
    EXPECT_EQ(QDir(folder.path(".")).entryList(QDir::Files | QDir::Hidden), QStringList{"zentavo.ini"});
}

TEST(Failure, RelativePathIsReportedInFull)
{
    const TempFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.path()));
    // Relative to the current folder of the process. The folder made in place of the file forces
    // the failure, and the message must still give the absolute path.
    const QString relative = QDir::current().relativeFilePath(folder.path());
    EXPECT_EQ(saveError(relative, Settings{}), "Unable to write to " + folder.path().toStdString());
}

TEST(Failure, StaleTemporaryFileDoesNoHarm)
{
    const TempFolder folder;
    const QByteArray stale = "[Edit]\r\nEdit1=hal";  // cut short by a crash
    for (const char *name : {"zentavo.ini.AbC123", "zentavo.ini.tmp", ".zentavo.ini.swp"})
        ASSERT_TRUE(writeFile(folder.path(name), stale));
    ASSERT_TRUE(writeFile(folder.path(), kOldFile));

    // Loading must read only zentavo.ini itself, not a leftover with a similar name.
    EXPECT_EQ(load(folder.path()), withEdits({{1, "old"}}));
    const Settings settings = withEdits({{1, "new"}}, 1);
    save(folder.path(), settings);
    EXPECT_EQ(load(folder.path()), settings);
    // Saving must neither reuse nor remove a file it did not create, so the stale bytes are still
    // there.
    EXPECT_EQ(readFile(folder.path("zentavo.ini.AbC123")), stale);
}

}  // namespace
}  // namespace zentavo::settings::test
