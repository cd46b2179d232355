#include "settings/settings.h"

#include "settings/ini_file.h"
#include "settings/settings_file.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace zentavo::settings {

namespace {

constexpr QStringView kSection = u"Edit";
constexpr std::array<QStringView, 9> kEditKeys{u"Edit1", u"Edit2", u"Edit3", u"Edit4", u"Edit5",
                                               u"Edit6", u"Edit7", u"Edit8", u"Edit9"};
constexpr QStringView kTabKey = u"Tab";

// The whole of `digits`, all of them ASCII digits in `base`, as a number.
std::optional<quint64> number(std::string_view digits, int base)
{
    quint64 value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The digits after the sign as a 32-bit pattern: decimal within the range of
// the sign, or hexadecimal after a prefix, at most eight significant digits.
std::optional<quint32> magnitude(std::string_view text, bool negative)
{
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            const std::optional<quint64> value = number(text.substr(prefix.size()), 16);
            if (!value || *value > std::numeric_limits<quint32>::max())
                return std::nullopt;
            return quint32(*value);
        }
    }
    const quint64 limit = quint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    const std::optional<quint64> value = number(text, 10);
    if (!value || *value > limit)
        return std::nullopt;
    return quint32(*value);
}

// Compared as the folders they are, so that a link (/bin on a merged /usr)
// or a spelling with "/.." or a trailing "/" names the same folder.
bool isInstallFolder(const QFileInfo &folder, const QStringList &installFolders)
{
    const QString canonical = folder.canonicalFilePath();
    return std::any_of(installFolders.begin(), installFolders.end(), [&](const QString &installFolder) {
        return !canonical.isEmpty() && QFileInfo(installFolder).canonicalFilePath() == canonical;
    });
}

}  // namespace

WriteError::WriteError(const QString &path)
    : std::runtime_error(("Unable to write to " + path).toStdString())
{}

Settings load(const QString &path)
{
    const IniFile file = readSettingsFile(path);
    Settings settings;
    for (std::size_t i = 0; i < kEditKeys.size(); ++i)
        settings.edits[i] = file.value(kSection, kEditKeys[i]).value_or(settings.edits[i]);
    settings.tab = tabIndexFromText(file.value(kSection, kTabKey).value_or(QString()));
    return settings;
}

void save(const QString &path, const Settings &value)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    IniFile file = readSettingsFileForUpdate(fullPath);
    for (std::size_t i = 0; i < kEditKeys.size(); ++i) {
        if (!file.setValue(kSection, kEditKeys[i], value.edits[i]))
            throw WriteError(fullPath);
    }
    file.setValue(kSection, kTabKey, QString::number(value.tab));
    writeSettingsFile(fullPath, file);
}

int tabIndexFromText(const QString &text)
{
    // Non-Latin-1 characters become "?", which no rule accepts.
    const QByteArray latin1 = text.toLatin1();
    std::string_view rest(latin1.constData(), std::size_t(latin1.size()));
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+'))
        rest.remove_prefix(1);
    const std::optional<quint32> pattern = magnitude(rest, negative);
    if (!pattern)
        return 0;
    return qint32(negative ? 0u - *pattern : *pattern);
}

QString settingsPath(const QString &executablePath, const QStringList &installFolders)
{
    const qsizetype nameStart = executablePath.lastIndexOf(u'/') + 1;
    const qsizetype dot = executablePath.lastIndexOf(u'.');
    const QString besideExecutable =
        (dot >= nameStart ? executablePath.first(dot) : executablePath) + QStringLiteral(".ini");

    const QFileInfo info(besideExecutable);
    const QFileInfo folder(info.absolutePath());
    if (folder.isDir() && folder.isWritable() && !isInstallFolder(folder, installFolders))
        return besideExecutable;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/' + info.fileName();
}

QStringList installFolders(const QString &installBindir)
{
    return {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"), installBindir};
}

QString besideSettings(const QString &settingsPath, const QString &fileName)
{
    return QFileInfo(settingsPath).absolutePath() + u'/' + fileName;
}

}  // namespace zentavo::settings
