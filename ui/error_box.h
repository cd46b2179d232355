// The application's error box: every handler runs through guard(), so a fault
// unwinds only that handler, is shown once, and the program runs on.
#pragma once

#include <QString>
#include <exception>

namespace zentavo::ui {

// The executable's file name without directory, cut at its first ".", every
// character after the first in lower case.
QString programTitle(const QString &executablePath);

// The fault's text, with "." appended when its last character sorts above ".".
QString errorBoxText(const QString &fault);

// Stop icon, OK button, captioned with the program's title.
void showErrorBox(const QString &fault);

// Runs a handler; returns false when it raised a fault (already shown).
template <class Handler>
bool guard(Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &fault) {
        showErrorBox(QString::fromUtf8(fault.what()));
        return false;
    }
}

}  // namespace zentavo::ui
