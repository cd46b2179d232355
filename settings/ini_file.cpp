#include "settings/ini_file.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace zentavo::settings {

namespace {

constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";
constexpr QByteArrayView kNewLine = "\r\n";
constexpr const char *kWindowsCodePage = "windows-1250";  // the older program's Central European one

// Everything that shapes a line is ASCII, which in UTF-8 never occurs inside
// another character: lines are split and trimmed in the bytes themselves.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

template <typename View>
View trimmed(View text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The name in a "[name]" header line; anything after the "]" is ignored.
std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    line = trimmed(line);
    if (!line.startsWith('['))
        return std::nullopt;
    const qsizetype close = line.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed(line.sliced(1, close - 1));
}

// A key line: "key=value", the value everything after the first "=", or a
// key alone, which Windows reads as a key without a value.
struct KeyLine {
    QByteArrayView key;
    std::optional<QByteArrayView> value;  // as stored, quotes included
};

std::optional<KeyLine> keyLine(QByteArrayView line)
{
    line = trimmed(line);
    if (line.isEmpty() || line.startsWith(';'))
        return std::nullopt;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return KeyLine{line, std::nullopt};
    return KeyLine{trimmed(line.first(equals)), trimmed(line.sliced(equals + 1))};
}

QString decoded(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// Names that Qt compares as equal ignoring case hash alike: each UTF-16 unit
// folded as Qt folds it, and surrogates, which only ever equal surrogates,
// all the same.
class NameHash {
public:
    void add(char32_t unit) { m_value = (m_value ^ unit) * 16777619u; }
    quint32 value() const { return m_value; }

private:
    quint32 m_value = 2166136261u;
};

quint32 nameHash(QStringView name)
{
    NameHash hash;
    for (const QChar c : name)
        hash.add(c.isSurrogate() ? 0xD800 : QChar::toCaseFolded(c.unicode()));
    return hash.value();
}

quint32 nameHash(QByteArrayView utf8)
{
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii)
        return nameHash(decoded(utf8));
    NameHash hash;
    for (const char c : utf8)
        hash.add(char32_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
    return hash.value();
}

bool sameName(QByteArrayView utf8, QStringView name)
{
    return decoded(utf8).compare(name, Qt::CaseInsensitive) == 0;
}

// A stored value as it reads: one pair of matching quotes around it dropped.
template <typename View>
View unquoted(View value)
{
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

// A value as stored: in double quotes when it would not read back unchanged.
QString stored(const QString &value)
{
    return unquoted(trimmed(QStringView(value))) == value ? value : u'"' + value + u'"';
}

// Whether the UTF-8 `bytes` read as `text`. A text of n UTF-16 units takes
// n to 3n bytes, which spares decoding a long value to compare it with a
// short one.
bool readsAs(QByteArrayView bytes, const QString &text)
{
    if (bytes.size() < text.size() || bytes.size() > 3 * text.size())
        return false;
    return decoded(bytes) == text;
}

// The length of the line break that `rest` starts with.
qsizetype endingLength(QByteArrayView rest)
{
    if (rest.isEmpty() || !isLineBreak(rest[0]))
        return 0;
    return rest[0] == '\r' && rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
}

// Where the line holding `from` ends, its line break not included.
qsizetype lineEnd(QByteArrayView text, qsizetype from)
{
    return std::find_if(text.begin() + from, text.end(), [](char c) { return isLineBreak(c); }) - text.begin();
}

// The last line of `text`, without its line break.
QByteArrayView lastLine(QByteArrayView text)
{
    if (text.endsWith(kNewLine))
        text.chop(kNewLine.size());
    else if (!text.isEmpty() && isLineBreak(text.back()))
        text.chop(1);
    const auto start = std::find_if(text.rbegin(), text.rend(), isLineBreak).base();
    return text.sliced(start - text.begin());
}

}  // namespace

IniFile::IniFile(const QByteArray &bytes)
    : m_byteOrderMark(bytes.startsWith(kByteOrderMark))
{
    const QByteArray content = m_byteOrderMark ? bytes.sliced(kByteOrderMark.size()) : bytes;
    if (QByteArrayView(content).isValidUtf8()) {
        m_text = content;
    } else {
        // Written by the older Windows program in its code page.
        m_windowsBytes = content;
        QStringDecoder windows(kWindowsCodePage);
        m_text = QString(windows.decode(content)).toUtf8();
    }
    m_readEnd = m_text.size();
    // Room for as many lines as the bytes can hold ("k\n", "[]\n") and the
    // few a save adds, so that the lists never move while they grow;
    // untouched room costs nothing.
    const std::size_t lines = std::size_t(m_text.size() / 2 + 1) + 64;
    for (std::vector<qsizetype> *starts : {&m_keys.starts, &m_headers.starts})
        starts->reserve(lines);
    for (std::vector<quint32> *hashes : {&m_keys.hashes, &m_headers.hashes})
        hashes->reserve(lines);
    index(0);
}

// Finds the header and key lines from `from`, a line's start, to the end.
void IniFile::index(qsizetype from)
{
    const QByteArrayView text = m_text;
    for (qsizetype start = from; start < text.size();) {
        const qsizetype end = lineEnd(text, start);
        const QByteArrayView line = text.sliced(start, end - start);
        if (trimmed(line).isEmpty()) {
            // nothing to find in a blank line, the commonest filler
        } else if (const std::optional<QByteArrayView> name = sectionName(line)) {
            m_headers.starts.push_back(start);
            m_headers.hashes.push_back(nameHash(*name));
        } else if (const std::optional<KeyLine> key = m_headers.starts.empty() ? std::nullopt : keyLine(line)) {
            m_keys.starts.push_back(start);
            m_keys.hashes.push_back(nameHash(key->key));
        }
        start = end + endingLength(text.sliced(end));
    }
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const std::optional<qsizetype> found = findSection(section);
    const std::optional<Place> line = found ? findKey(*found, key) : std::nullopt;
    if (!line)
        return std::nullopt;
    const std::optional<QByteArrayView> value = keyLine(lineText(*line))->value;
    return value ? std::optional(decoded(unquoted(*value))) : std::nullopt;
}

bool IniFile::setValue(QStringView sectionName, QStringView key, const QString &value)
{
    if (value.contains(u'\r') || value.contains(u'\n'))
        return false;

    const std::optional<qsizetype> found = findSection(sectionName);
    const qsizetype section = found ? *found : appendSection(sectionName);
    const std::optional<Place> place = findKey(section, key);
    if (!place) {
        insertLine(section, key.toUtf8() + '=' + stored(value).toUtf8());
        return true;
    }
    const KeyLine current = *keyLine(lineText(*place));
    if (current.value && readsAs(unquoted(*current.value), value))
        return true;
    QByteArray line = current.key.toByteArray() + '=' + stored(value).toUtf8();
    if (place->added >= 0)
        m_added[place->start][std::size_t(place->added)] = std::move(line);
    else
        m_replaced[place->start] = std::move(line);
    return true;
}

QByteArray IniFile::toBytes() const
{
    std::optional<QByteArray> bytes = m_windowsBytes.isEmpty() ? std::nullopt : inCodePage();
    // Bytes that are valid UTF-8 would be read as UTF-8.
    if (!bytes || QByteArrayView(*bytes).isValidUtf8())
        bytes = utf8();
    return m_byteOrderMark ? kByteOrderMark.toByteArray() + *bytes : *bytes;
}

// Calls `visit(piece, start)` with the text as it now reads, in order:
// stretches of m_text with where they start, replaced and added lines with -1.
template <typename Visit>
void IniFile::forEachPiece(Visit visit) const
{
    qsizetype copied = 0;
    const auto copyUpTo = [&](qsizetype offset) {
        if (offset > copied)
            visit(QByteArrayView(m_text).sliced(copied, offset - copied), copied);
        copied = offset;
    };
    auto replaced = m_replaced.begin();
    auto added = m_added.begin();
    while (replaced != m_replaced.end() || added != m_added.end()) {
        if (replaced == m_replaced.end() || (added != m_added.end() && added->first < replaced->first)) {
            copyUpTo(added->first);
            for (const QByteArray &line : added->second) {
                visit(QByteArrayView(line), -1);
                visit(kNewLine, -1);
            }
            ++added;
        } else {
            copyUpTo(replaced->first);
            visit(QByteArrayView(replaced->second), -1);
            copied = lineEnd(m_text, replaced->first);
            ++replaced;
        }
    }
    copyUpTo(m_text.size());
}

QByteArray IniFile::utf8() const
{
    if (m_replaced.empty() && m_added.empty())
        return m_text;
    QByteArray text;
    text.reserve(m_text.size() + 4096);
    forEachPiece([&](QByteArrayView piece, qsizetype) { text += piece; });
    return text;
}

// The stretches read from the file as they were, one byte a character there
// and one UTF-8 sequence here; the rest encoded. None when a character does
// not fit.
std::optional<QByteArray> IniFile::inCodePage() const
{
    QStringEncoder windows(kWindowsCodePage);
    QByteArray bytes;
    bytes.reserve(m_windowsBytes.size() + 4096);
    qsizetype counted = 0;
    qsizetype characters = 0;  // in m_text before `counted`
    const auto charactersUpTo = [&](qsizetype offset) {
        characters += std::count_if(m_text.begin() + counted, m_text.begin() + offset,
                                    [](char c) { return (uchar(c) & 0xC0) != 0x80; });
        counted = offset;
        return characters;
    };
    const auto add = [&](QByteArrayView piece, qsizetype start) {
        if (start < 0 || start >= m_readEnd) {
            bytes += QByteArray(windows.encode(decoded(piece)));
            return;
        }
        const qsizetype first = charactersUpTo(start);
        bytes += QByteArrayView(m_windowsBytes).sliced(first, charactersUpTo(start + piece.size()) - first);
    };
    forEachPiece([&](QByteArrayView piece, qsizetype start) {
        if (start >= 0 && start < m_readEnd && start + piece.size() > m_readEnd) {
            add(piece.first(m_readEnd - start), start);
            add(piece.sliced(m_readEnd - start), m_readEnd);
        } else {
            add(piece, start);
        }
    });
    return windows.hasError() ? std::nullopt : std::optional(bytes);
}

std::optional<qsizetype> IniFile::findSection(QStringView name) const
{
    const quint32 hash = nameHash(name);
    const auto &hashes = m_headers.hashes;
    for (auto found = hashes.begin(); (found = std::find(found, hashes.end(), hash)) != hashes.end(); ++found) {
        const qsizetype section = found - hashes.begin();
        const qsizetype start = m_headers.starts[std::size_t(section)];
        if (sameName(*sectionName(QByteArrayView(m_text).sliced(start, lineEnd(m_text, start) - start)), name))
            return section;
    }
    return std::nullopt;
}

qsizetype IniFile::sectionEnd(qsizetype section) const
{
    const std::size_t next = std::size_t(section) + 1;
    return next < m_headers.starts.size() ? m_headers.starts[next] : m_text.size();
}

// The lines read from the file first, then those added to the section.
std::optional<IniFile::Place> IniFile::findKey(qsizetype section, QStringView key) const
{
    const qsizetype begin = m_headers.starts[std::size_t(section)];
    const qsizetype end = sectionEnd(section);
    const auto matches = [&](const Place &place) {
        const std::optional<KeyLine> line = keyLine(lineText(place));
        return line && sameName(line->key, key);
    };

    const quint32 hash = nameHash(key);
    const auto &starts = m_keys.starts;
    const auto first = std::lower_bound(starts.begin(), starts.end(), begin) - starts.begin();
    const auto last = std::lower_bound(starts.begin(), starts.end(), end) - starts.begin();
    const auto hashes = m_keys.hashes.begin();
    for (auto found = hashes + first; (found = std::find(found, hashes + last, hash)) != hashes + last; ++found) {
        const Place place{starts[std::size_t(found - hashes)]};
        if (matches(place))
            return place;
    }

    const auto added = m_added.upper_bound(begin);
    if (added == m_added.end() || added->first > end)
        return std::nullopt;
    for (qsizetype i = 0; i < qsizetype(added->second.size()); ++i) {
        if (matches(Place{added->first, i}))
            return Place{added->first, i};
    }
    return std::nullopt;
}

QByteArrayView IniFile::lineText(const Place &place) const
{
    if (place.added >= 0)
        return m_added.at(place.start)[std::size_t(place.added)];
    if (const auto replaced = m_replaced.find(place.start); replaced != m_replaced.end())
        return replaced->second;
    return QByteArrayView(m_text).sliced(place.start, lineEnd(m_text, place.start) - place.start);
}

// After the section's last non-blank line, so that blank lines keep
// separating it from the next section; after lines added there before.
qsizetype IniFile::insertionPoint(qsizetype section) const
{
    const qsizetype begin = m_headers.starts[std::size_t(section)];
    const qsizetype end = sectionEnd(section);
    if (const auto added = m_added.upper_bound(begin); added != m_added.end() && added->first <= end)
        return added->first;
    // The header itself is not blank, so this stops in the section.
    qsizetype last = end;
    while (isBlank(m_text[last - 1]) || isLineBreak(m_text[last - 1]))
        --last;
    const qsizetype lineStop = lineEnd(m_text, last);
    return lineStop + endingLength(QByteArrayView(m_text).sliced(lineStop));
}

void IniFile::insertLine(qsizetype section, const QByteArray &line)
{
    const qsizetype at = insertionPoint(section);
    if (at == m_text.size())
        append(line + kNewLine.toByteArray());
    else
        m_added[at].push_back(line);
}

// A new section at the end, a blank line apart from what comes before it.
qsizetype IniFile::appendSection(QStringView name)
{
    const bool apart = !trimmed(lastLine(m_text)).isEmpty();
    append((apart ? kNewLine.toByteArray() : QByteArray()) + '[' + name.toUtf8() + ']' + kNewLine.toByteArray());
    return qsizetype(m_headers.starts.size()) - 1;
}

// Adds whole lines at the end, giving the last line a line break first.
void IniFile::append(QByteArrayView lines)
{
    const qsizetype from = m_text.size();
    if (!m_text.isEmpty() && !isLineBreak(m_text.back()))
        m_text += kNewLine;
    m_text += lines;
    index(from);
}

}  // namespace zentavo::settings
