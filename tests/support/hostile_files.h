// Settings files nobody sane wrote, a few megabytes each: the robustness
// tests check what the program does with them, the settings benchmark how
// long that takes.
#pragma once

#include "settings/settings.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace zentavo::test {

inline constexpr qsizetype kHostileSize = 4 << 20;

struct HostileFile {
    const char *name;
    std::function<QByteArray()> bytes;
    std::optional<settings::Settings> loads;  // when it is known
};

// Texts with blanks, quotes, an "=" and Hungarian letters, on the second page.
inline settings::Settings knownSettings()
{
    settings::Settings value;
    value.edits = {"1", "2,49", " 3 ", "\"4\"", "árvíztűrő", "6", "a=b", "8", "9"};
    value.tab = 1;
    return value;
}

// Only the section "Edit" of `value`, as a file would hold it.
inline QByteArray editSection(const settings::Settings &value)
{
    QByteArray bytes = "[Edit]\r\n";
    for (std::size_t i = 0; i < value.edits.size(); ++i) {
        const QByteArray text = value.edits[i].toUtf8();
        const bool quote = text.startsWith(' ') || text.startsWith('"');
        bytes += "Edit" + QByteArray::number(qsizetype(i + 1)) + '=' + (quote ? '"' + text + '"' : text) + "\r\n";
    }
    return bytes + "Tab=" + QByteArray::number(value.tab) + "\r\n";
}

// `unit` repeated to the hostile size, after `head` and before `tail`.
inline QByteArray repeated(const QByteArray &head, const QByteArray &unit, const QByteArray &tail = {})
{
    QByteArray bytes = head;
    bytes.reserve(kHostileSize + unit.size() + tail.size());
    while (bytes.size() < kHostileSize)
        bytes += unit;
    return bytes + tail;
}

inline QByteArray garbage()
{
    std::mt19937 random(5);
    QByteArray bytes(kHostileSize, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

inline QByteArray foreignSectionsThen(const QByteArray &tail)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < kHostileSize; ++i)
        bytes += "[Section" + QByteArray::number(i) + "]\r\nEdit1=not this\r\nTab=7\r\n";
    return bytes + tail;
}

inline settings::Settings withEdit1(const QString &text)
{
    settings::Settings value;
    value.edits[0] = text;
    return value;
}

inline std::vector<HostileFile> hostileFiles()
{
    using settings::Settings;
    return {
        {"BinaryGarbage", garbage, std::nullopt},
        {"NulBytes", [] { return QByteArray(kHostileSize, '\0'); }, Settings{}},
        {"OneEndlessLine", [] { return QByteArray(kHostileSize, 'x'); }, Settings{}},
        {"OneEndlessValue", [] { return "[Edit]\r\nEdit1=" + QByteArray(kHostileSize, 'v'); },
         withEdit1(QString(kHostileSize, u'v'))},
        {"OneEndlessHeader", [] { return '[' + QByteArray(kHostileSize, 'E'); }, Settings{}},
        {"ThousandsOfSectionsBeforeEdit", [] { return foreignSectionsThen(editSection(knownSettings())); },
         knownSettings()},
        {"ThousandsOfSectionsWithoutEdit", [] { return foreignSectionsThen({}); }, Settings{}},
        {"ThousandsOfEditCopies",
         [] { return repeated(editSection(knownSettings()), "[Edit]\r\nEdit1=a later copy\r\nTab=0\r\n"); },
         knownSettings()},
        {"ManyMegabytesOfLineBreaks", [] { return QByteArray(kHostileSize, '\n'); }, Settings{}},
        {"EditThenMegabytesOfBlankLines", [] { return repeated("[Edit]\r\nEdit1=1\r\n", " \r\n"); }, withEdit1("1")},
        {"MillionsOfOtherKeysInEdit", [] { return repeated("[Edit]\r\n", "Edit0=x\r\n", "Edit9=9\r\n"); },
         [] {
             Settings value;
             value.edits[8] = "9";
             return value;
         }()},
        {"MillionsOfKeysWithoutValue", [] { return repeated("[Edit]\r\n", "k\n"); }, Settings{}},
        {"MillionsOfTinySections", [] { return repeated({}, "[a]\n", editSection(knownSettings())); }, knownSettings()},
        {"Windows1250Text",
         [] { return repeated("[Edit]\r\nEdit1=\xE1rv\xEDzt\xFBr\xF5\r\n", "; t\xFCk\xF6rf\xFAr\xF3g\xE9p\r\n"); },
         withEdit1("árvíztűrő")},
    };
}

}  // namespace zentavo::test
