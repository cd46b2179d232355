#include "settings/inifile.h"

#include <QStringDecoder>
#include <algorithm>

namespace zentavo::settings {

namespace {

constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";
constexpr QStringView kNewLine = u"\r\n";

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The name in a "[name]" header line; anything after the "]" is ignored.
std::optional<QStringView> sectionName(QStringView line)
{
    line = trimmed(line);
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed(line.sliced(1, close - 1));
}

struct Entry {
    QStringView key;
    QStringView value;  // as stored, quotes included
};

// A "key=value" line; the value is everything after the first "=".
std::optional<Entry> entry(QStringView line)
{
    line = trimmed(line);
    const qsizetype equals = line.indexOf(u'=');
    if (line.startsWith(u';') || equals < 0)
        return std::nullopt;
    return Entry{trimmed(line.first(equals)), trimmed(line.sliced(equals + 1))};
}

// A stored value as it reads: one pair of matching quotes around it dropped.
QStringView unquoted(QStringView value)
{
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
                        && value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

// A value as stored: in double quotes when it would not read back unchanged.
QString stored(const QString &value)
{
    return unquoted(trimmed(value)) == value ? value : u'"' + value + u'"';
}

QString decoded(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                    | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Written by the older Windows program in its Central European code page.
    QStringDecoder windows1250("windows-1250");
    return windows1250.decode(bytes);
}

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// The line break that `rest` starts with, or an empty view.
QStringView lineEnding(QStringView rest)
{
    if (rest.startsWith(kNewLine))
        return kNewLine;
    if (rest.startsWith(u'\n'))
        return u"\n";
    if (rest.startsWith(u'\r'))
        return u"\r";
    return {};
}

} // namespace

IniFile::IniFile(const QByteArray &bytes) : byteOrderMark_(bytes.startsWith(kByteOrderMark))
{
    const QString text = decoded(QByteArrayView(bytes).sliced(byteOrderMark_ ? kByteOrderMark.size() : 0));
    QStringView rest = text;
    while (!rest.isEmpty()) {
        const qsizetype end = std::find_if(rest.begin(), rest.end(), isLineBreak) - rest.begin();
        const QStringView ending = lineEnding(rest.sliced(end));
        lines_.push_back({rest.first(end).toString(), ending});
        if (sectionName(lines_.back().text))
            headers_.push_back(qsizetype(lines_.size()) - 1);
        rest = rest.sliced(end + ending.size());
    }
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const std::optional<Section> found = findSection(section);
    const std::optional<qsizetype> line = found ? findKey(*found, key) : std::nullopt;
    if (!line)
        return std::nullopt;
    return unquoted(entry(lines_[*line].text)->value).toString();
}

bool IniFile::setValue(QStringView sectionName, QStringView key, const QString &value)
{
    if (std::any_of(value.begin(), value.end(), isLineBreak))
        return false;

    std::optional<Section> section = findSection(sectionName);
    if (!section) {
        if (!lines_.empty() && !trimmed(lines_.back().text).isEmpty())
            insertLine(qsizetype(lines_.size()), QString());
        insertLine(qsizetype(lines_.size()), u'[' + sectionName.toString() + u']');
        section = Section{qsizetype(lines_.size()) - 1, qsizetype(lines_.size())};
    }

    if (const std::optional<qsizetype> index = findKey(*section, key)) {
        Line &line = lines_[*index];
        const Entry current = *entry(line.text);
        if (unquoted(current.value) != value)
            line.text = current.key.toString() + u'=' + stored(value);
        return true;
    }

    // After the section's last non-blank line, so that blank lines keep
    // separating it from the next section.
    qsizetype after = section->end;
    while (after > section->header + 1 && trimmed(lines_[after - 1].text).isEmpty())
        --after;
    insertLine(after, key.toString() + u'=' + stored(value));
    return true;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Line &line : lines_) {
        text += line.text;
        text += line.ending;
    }
    return (byteOrderMark_ ? kByteOrderMark.toByteArray() : QByteArray()) + text.toUtf8();
}

std::optional<IniFile::Section> IniFile::findSection(QStringView name) const
{
    const auto header = std::find_if(headers_.begin(), headers_.end(), [&](qsizetype index) {
        return sectionName(lines_[index].text)->compare(name, Qt::CaseInsensitive) == 0;
    });
    if (header == headers_.end())
        return std::nullopt;
    const qsizetype end = header + 1 == headers_.end() ? qsizetype(lines_.size()) : *(header + 1);
    return Section{*header, end};
}

std::optional<qsizetype> IniFile::findKey(const Section &section, QStringView key) const
{
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const std::optional<Entry> found = entry(lines_[i].text);
        if (found && found->key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

// A line without an ending can only be the last; it gets one before another
// line follows it.
void IniFile::insertLine(qsizetype index, const QString &text)
{
    if (index > 0 && lines_[index - 1].ending.isEmpty())
        lines_[index - 1].ending = kNewLine;
    lines_.insert(lines_.begin() + index, Line{text, kNewLine});
    auto later = std::lower_bound(headers_.begin(), headers_.end(), index);
    std::for_each(later, headers_.end(), [](qsizetype &header) { ++header; });
    if (sectionName(text))
        headers_.insert(later, index);
}

} // namespace zentavo::settings
