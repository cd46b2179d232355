// Keeps an input field on one line: text arriving with line breaks (a paste, a
// drop) keeps only what comes before its first break, as a single-line field
// does on Windows. Every text is otherwise acceptable: the pages judge it.
#pragma once

#include <QValidator>

namespace zentavo::ui {

class FieldValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

}  // namespace zentavo::ui
