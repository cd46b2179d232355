// The Alt letter of a widget's text, and which letters a window's texts
// share, for the tests that check each letter is used once per window.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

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

// The Alt letters of a window's texts: how many texts have one, and each text
// whose letter an earlier text has already taken, said as a failure says it.
struct MnemonicUse {
    int letters = 0;
    std::vector<std::string> clashes;
};

inline MnemonicUse mnemonicUse(const QStringList &texts)
{
    MnemonicUse use;
    std::map<QChar, QString> taken;
    for (const QString &text : texts) {
        const QChar letter = mnemonicOf(text);
        if (letter.isNull())
            continue;
        ++use.letters;
        const auto [where, fresh] = taken.emplace(letter, text);
        if (!fresh)
            use.clashes.push_back(text.toStdString() + " and " + where->second.toStdString() + " share Alt+"
                                  + QString(letter).toStdString());
    }
    return use;
}

}  // namespace zentavo::test
