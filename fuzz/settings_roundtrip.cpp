// Saving arbitrary field texts (one per line, Edit1..Edit9) and a page index
// (the tenth line, in decimal) through a temporary folder, then loading:
// what is loaded is what was saved. A field holds any Unicode text without
// a line break; a text with one is refused and leaves the file as it was.
#include "fuzz/lines.h"
#include "fuzz/property.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

using zentavo::settings::Settings;

void check(bool condition, const char *what)
{
    zentavo::fuzz::checkProperty(condition, "settings", what);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Settings fromInput(const std::uint8_t *data, std::size_t size)
{
    const zentavo::fuzz::Lines lines(data, size, 10);
    Settings value;
    for (std::size_t i = 0; i < value.edits.size(); ++i)
        value.edits[i] = QString::fromUtf8(lines[i].data(), qsizetype(lines[i].size()));
    const std::string_view tab = lines[9];
    std::from_chars(tab.data(), tab.data() + tab.size(), value.tab);
    return value;
}

bool hasLineBreak(const Settings &value)
{
    return std::any_of(value.edits.begin(), value.edits.end(),
                       [](const QString &text) { return text.contains(u'\r') || text.contains(u'\n'); });
}

// A text the writer keeps bare: it reads back without losing blanks or quotes.
bool isBare(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    const bool quoted =
        text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front();
    return text.isEmpty() || (!blank(text.front()) && !blank(text.back()) && !quoted);
}

// A new file as Windows writes one.
QByteArray newFile(const Settings &value)
{
    QByteArray bytes = "[Edit]\r\n";
    for (std::size_t i = 0; i < value.edits.size(); ++i)
        bytes += "Edit" + QByteArray::number(qsizetype(i + 1)) + '=' + value.edits[i].toUtf8() + "\r\n";
    return bytes + "Tab=" + QByteArray::number(value.tab) + "\r\n";
}

void refused(const QString &path, const Settings &value)
{
    zentavo::settings::save(path, Settings{});
    const QByteArray before = contents(path);
    try {
        zentavo::settings::save(path, value);
        check(false, "a text with a line break is refused");
    } catch (const zentavo::settings::WriteError &error) {
        check(QString::fromUtf8(error.what()) == "Unable to write to " + path, "the message names the file");
    }
    check(contents(path) == before, "a refused save leaves the file as it was");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QTemporaryDir folder;
    static const QString path = folder.filePath("zentavo.ini");
    QFile::remove(path);

    const Settings value = fromInput(data, size);
    if (hasLineBreak(value)) {
        refused(path, value);
        return 0;
    }
    zentavo::settings::save(path, value);
    check(zentavo::settings::load(path) == value, "loaded equals saved");
    const QByteArray first = contents(path);
    if (std::all_of(value.edits.begin(), value.edits.end(), isBare))
        check(first == newFile(value), "a new file is written as Windows writes one");

    zentavo::settings::save(path, value);
    check(contents(path) == first, "saving the same again changes no byte");
    return 0;
}
