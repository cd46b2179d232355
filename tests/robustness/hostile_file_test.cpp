// Settings files no program of ours wrote: huge, binary, one endless line,
// thousands of sections. Loading takes under a second and gets the defaults
// or what can be read; a save over such a file writes one that loads back
// exactly.
#include "files.h"
#include "program.h"
#include "settings/settings.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <random>

namespace {

using zentavo::robustness::contents;
using zentavo::robustness::writeFile;
using zentavo::settings::Settings;

constexpr qsizetype kMegabytes = 4 << 20;

// AddressSanitizer slows this code down about threefold.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

Settings known()
{
    Settings value;
    value.edits = {"1", "2,49", " 3 ", "\"4\"", "árvíztűrő", "6", "a=b", "8", "9"};
    value.tab = 1;
    return value;
}

// Only the section "Edit" of `value`, as a file would hold it.
QByteArray editSection(const Settings &value)
{
    QByteArray bytes = "[Edit]\r\n";
    for (std::size_t i = 0; i < value.edits.size(); ++i) {
        const QString text = value.edits[i];
        const bool quote = text.startsWith(u' ') || text.startsWith(u'"');
        bytes += "Edit" + QByteArray::number(qsizetype(i + 1)) + '=' + (quote ? '"' + text.toUtf8() + '"' : text.toUtf8()) + "\r\n";
    }
    return bytes + "Tab=" + QByteArray::number(value.tab) + "\r\n";
}

QByteArray garbage()
{
    std::mt19937 random(5);
    QByteArray bytes(kMegabytes, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

QByteArray foreignSectionsThen(const QByteArray &tail)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < kMegabytes; ++i)
        bytes += "[Section" + QByteArray::number(i) + "]\r\nEdit1=not this\r\nTab=7\r\n";
    return bytes + tail;
}

QByteArray editSectionCopies()
{
    QByteArray bytes = editSection(known());
    while (bytes.size() < kMegabytes)
        bytes += "[Edit]\r\nEdit1=a later copy\r\nTab=0\r\n";
    return bytes;
}

Settings withEdit1(const QString &text)
{
    Settings value;
    value.edits[0] = text;
    return value;
}

struct HostileFile {
    const char *name;
    std::function<QByteArray()> bytes;
    std::optional<Settings> loads;  // when it is known
};

void PrintTo(const HostileFile &file, std::ostream *out) { *out << file.name; }

class Hostile : public testing::TestWithParam<HostileFile> {};

TEST_P(Hostile, LoadsQuicklyAndSavesASaneFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zentavo.ini"));
    ASSERT_TRUE(writeFile(path, GetParam().bytes()));

    QElapsedTimer timer;
    timer.start();
    const Settings loaded = zentavo::settings::load(path);
    RecordProperty("milliseconds_to_load", int(timer.elapsed()));
    EXPECT_LT(timer.elapsed(), 1000 * kSlowdown) << "milliseconds to load";
    if (GetParam().loads) {
        EXPECT_TRUE(loaded == *GetParam().loads);
    }
    for (const QString &text : loaded.edits)
        EXPECT_FALSE(text.contains(u'\n') || text.contains(u'\r'));

    timer.restart();
    zentavo::settings::save(path, known());
    RecordProperty("milliseconds_to_save", int(timer.elapsed()));
    // Only a bound: a close may take a moment longer than a start.
    EXPECT_LT(timer.elapsed(), 2000 * kSlowdown) << "milliseconds to save";
    EXPECT_TRUE(zentavo::settings::load(path) == known());
}

// Every text the window can read comes back whole; a page index it does not
// have shows the Frequency page.
TEST_P(Hostile, TheProgramStartsWithItAndSavesASaneFile)
{
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("zentavo.ini"));
    const QByteArray bytes = GetParam().bytes();
    ASSERT_TRUE(writeFile(copy, bytes));
    const Settings readable = zentavo::settings::load(copy);

    zentavo::robustness::Program program(bytes);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitUntilLoaded(20s));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(program.waitUntilCatching(SIGTERM, 20s));
    // From reading the file to the texts in place and both pages calculated.
    RecordProperty("milliseconds_to_start", int(timer.elapsed()));
    EXPECT_LT(timer.elapsed(), 1000 * kSlowdown) << "milliseconds to start with the file";
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForEnd(10s));
    EXPECT_EQ(program.process().exitCode(), 0) << program.process().readAllStandardError().toStdString();

    const Settings saved = zentavo::settings::load(program.settingsFile());
    EXPECT_TRUE(saved.edits == readable.edits);
    EXPECT_EQ(saved.tab, readable.tab == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Hostile,
    testing::Values(
        HostileFile{"BinaryGarbage", garbage, std::nullopt},
        HostileFile{"NulBytes", [] { return QByteArray(kMegabytes, '\0'); }, Settings{}},
        HostileFile{"OneEndlessLine", [] { return QByteArray(kMegabytes, 'x'); }, Settings{}},
        HostileFile{"OneEndlessValue", [] { return "[Edit]\r\nEdit1=" + QByteArray(kMegabytes, 'v'); },
                    withEdit1(QString(kMegabytes, u'v'))},
        HostileFile{"OneEndlessHeader", [] { return '[' + QByteArray(kMegabytes, 'E'); }, Settings{}},
        HostileFile{"ThousandsOfSectionsBeforeEdit", [] { return foreignSectionsThen(editSection(known())); }, known()},
        HostileFile{"ThousandsOfSectionsWithoutEdit", [] { return foreignSectionsThen({}); }, Settings{}},
        HostileFile{"ThousandsOfEditCopies", editSectionCopies, known()},
        HostileFile{"ManyMegabytesOfLineBreaks", [] { return QByteArray(kMegabytes, '\n'); }, Settings{}}),
    [](const testing::TestParamInfo<HostileFile> &info) { return std::string(info.param.name); });

} // namespace
