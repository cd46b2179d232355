// zentavo-calc's human-readable output in the user's language: Hungarian
// source texts, English from the programs' own translation. JSON, CSV,
// batch lines and netlists never go through it.
#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <string>

namespace zentavo::cli {

// `source`, a text marked QT_TRANSLATE_NOOP("zentavo-calc", ...), in the
// language the environment chooses (LANGUAGE, LC_ALL, LC_MESSAGES, LANG;
// Hungarian for the C locale).
// %1, %2, ... in it replaced by `args`.
std::string translated(const char *source, std::initializer_list<std::string> args = {});

}  // namespace zentavo::cli
