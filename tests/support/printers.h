// Readable failure output for GoogleTest: Qt texts and the settings as words,
// not as bytes of the objects.
#pragma once

#include "settings/settings.h"

#include <QByteArray>
#include <QString>
#include <ostream>

// In the global namespace, where argument-dependent lookup finds them for Qt's types.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace zentavo::settings {

inline void PrintTo(const Settings &settings, std::ostream *out)
{
    for (const QString &edit : settings.edits) {
        ::PrintTo(edit, out);
        *out << ' ';
    }
    *out << "tab " << settings.tab;
}

}  // namespace zentavo::settings
