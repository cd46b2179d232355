// Takes out the translations a test installed, so that the next test starts
// from the source texts again.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

namespace zentavo::test {

inline void removeTranslations()
{
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace zentavo::test
