#include "ui/field_validator.h"

#include <algorithm>

namespace zentavo::ui {

namespace {
bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}
}  // namespace

QValidator::State FieldValidator::validate(QString &input, int &pos) const
{
    const auto first = std::find_if(input.cbegin(), input.cend(), isLineBreak);
    if (first == input.cend())
        return Acceptable;
    // The inserted text ends at the cursor: drop its lines after the first and
    // keep what followed the insertion point.
    const auto last = std::find_if(input.crbegin(), input.crend(), isLineBreak).base();
    const qsizetype from = first - input.cbegin();
    const qsizetype to = std::max<qsizetype>(pos, last - input.cbegin());
    input.remove(from, to - from);
    pos = static_cast<int>(from);
    return Acceptable;
}

}  // namespace zentavo::ui
