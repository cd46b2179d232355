// The Alt letter of a widget's text, for the tests that check each letter is
// used once per window.
#pragma once

#include <QChar>
#include <QString>

namespace zentavo::test {

// The letter after a single "&", lower-cased; none without one.
inline QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

}  // namespace zentavo::test
