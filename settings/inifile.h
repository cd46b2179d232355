// An INI file's text, read and changed the way the Windows private-profile
// functions read and change one, so that files move between the two freely.
// Every line that is not written to is kept as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace zentavo::settings {

class IniFile {
public:
    // Takes the file's bytes: UTF-8 (a byte-order mark is kept aside), or
    // Windows-1250 when they are not valid UTF-8.
    explicit IniFile(const QByteArray &bytes = {});

    // The value of the first `key` in the first section named `section`.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // False, changing nothing, for a value holding a line break.
    bool setValue(QStringView section, QStringView key, const QString &value);

    // UTF-8, with the byte-order mark the file had.
    QByteArray toBytes() const;

private:
    struct Line {
        QString text;
        // "\r\n", "\n", "\r", or empty on a last line without one; always a
        // literal, so that a file of millions of short lines stays cheap.
        QStringView ending;
    };
    struct Section {
        qsizetype header;     // index of the "[...]" line
        qsizetype end;        // index of the next section's header, or the line count
    };

    std::optional<Section> findSection(QStringView name) const;
    std::optional<qsizetype> findKey(const Section &section, QStringView key) const;
    void insertLine(qsizetype index, const QString &text);

    std::vector<Line> lines_;
    std::vector<qsizetype> headers_;  // indices of the "[...]" lines, ascending
    bool byteOrderMark_ = false;
};

} // namespace zentavo::settings
