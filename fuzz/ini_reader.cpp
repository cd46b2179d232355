// The INI reader and writer on arbitrary file bytes: no crash; a file that
// is valid UTF-8 comes back byte for byte; values never hold a line break;
// after the ten entries are written, they read back as written and every
// other entry reads as before.
#include "fuzz/property.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace {

using zentavo::settings::IniFile;

void check(bool condition, const char *what)
{
    zentavo::fuzz::checkProperty(condition, "INI", what);
}

constexpr std::array<const char16_t *, 10> kKeys{u"Edit1", u"Edit2", u"Edit3", u"Edit4", u"Edit5",
                                                 u"Edit6", u"Edit7", u"Edit8", u"Edit9", u"Tab"};

// Entries the writer must leave alone: near misses of the real ones.
constexpr std::array<std::array<const char16_t *, 2>, 6> kOthers{{
    {u"Edit", u"Edit10"},
    {u"Edit", u"Other"},
    {u"Edit2", u"Edit1"},
    {u"", u"Edit1"},
    {u"Misc", u"Tab"},
    {u"EDIT", u"Edit0"},
}};

bool isValidUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

std::array<std::optional<QString>, kOthers.size()> others(const IniFile &file)
{
    std::array<std::optional<QString>, kOthers.size()> values;
    for (std::size_t i = 0; i < kOthers.size(); ++i)
        values[i] = file.value(QStringView(kOthers[i][0]), QStringView(kOthers[i][1]));
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile file(bytes);
    if (isValidUtf8(bytes))
        check(file.toBytes() == bytes, "an untouched UTF-8 file is written back byte for byte");

    std::array<QString, kKeys.size()> written;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const std::optional<QString> value = file.value(u"Edit", QStringView(kKeys[i]));
        check(!value || !hasLineBreak(*value), "a value holds no line break");
        zentavo::settings::tabIndexFromText(value.value_or(QString()));
        // Different from what is there, keeping its blanks and quotes.
        written[i] = value.value_or(QString()) + u'~';
    }
    const auto before = others(file);
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        check(file.setValue(u"Edit", QStringView(kKeys[i]), written[i]), "a value without a line break is written");

    const QByteArray saved = file.toBytes();
    const IniFile reread(saved);
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        check(reread.value(u"edit", QStringView(kKeys[i])) == written[i], "each entry reads back as written");
    check(others(reread) == before, "other entries untouched");

    IniFile again(saved);
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        again.setValue(u"Edit", QStringView(kKeys[i]), written[i]);
    check(again.toBytes() == saved, "writing the same values again changes nothing");
    return 0;
}
