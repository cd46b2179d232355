// An INI file's text, read and changed the way the Windows private-profile
// functions read and change one, so that files move between the two freely.
// Every line that is not written to is kept as it was.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <map>
#include <optional>
#include <vector>

namespace zentavo::settings {

class IniFile {
public:
    // Takes the file's bytes: UTF-8 (a byte-order mark is kept aside), or
    // Windows-1250 when they are not valid UTF-8. Shares them rather than
    // copying: bytes from QByteArray::fromRawData must outlive the object.
    explicit IniFile(const QByteArray &bytes = {});

    // The value of the first `key` in the first section named `section`;
    // none for a key line without "=", as Windows reads its default then.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // False, changing nothing, for a value holding a line break. `key` is a
    // name as a key line holds one: no "=", not starting with ";" or "[".
    bool setValue(QStringView section, QStringView key, const QString &value);

    // In the encoding the file was read in when every character fits and the
    // bytes read back the same, otherwise UTF-8; with the byte-order mark the
    // file had.
    QByteArray toBytes() const;

private:
    // A line of the file as read (by where it starts in m_text), or one added
    // by setValue (its index among the lines added at that point).
    struct Place {
        qsizetype start;
        qsizetype added = -1;
    };
    // Where header or key lines start in m_text, and hashes of their names: a
    // search compares only names whose hash matches.
    struct Names {
        std::vector<qsizetype> starts;
        std::vector<quint32> hashes;
    };

    void index(qsizetype from);
    std::optional<qsizetype> findSection(QStringView name) const;
    std::optional<Place> findKey(qsizetype section, QStringView key) const;
    QByteArrayView lineText(const Place &place) const;
    qsizetype sectionEnd(qsizetype section) const;
    qsizetype insertionPoint(qsizetype section) const;
    qsizetype appendSection(QStringView name);
    void insertLine(qsizetype section, const QByteArray &line);
    void append(QByteArrayView lines);
    template <typename Visit>
    void forEachPiece(Visit visit) const;
    QByteArray utf8() const;
    std::optional<QByteArray> inCodePage() const;

    // The file as read, in UTF-8, and sections added at its end. Lines are
    // found and split in these bytes; only names and values are decoded, so
    // that a file of megabytes is not turned into text as a whole.
    QByteArray m_text;
    Names m_headers;
    Names m_keys;                                          // only those after the first header
    std::map<qsizetype, QByteArray> m_replaced;            // new key lines, by start
    std::map<qsizetype, std::vector<QByteArray>> m_added;  // lines added before that point of m_text
    QByteArray m_windowsBytes;                             // a Windows-1250 file as read; empty for UTF-8
    qsizetype m_readEnd = 0;                               // where what was read ends in m_text
    bool m_byteOrderMark = false;
};

}  // namespace zentavo::settings
