/*
 * Turns the outcome of a page's recalculation into the PageValues that the response window
 * receives: the page's numbers, or a translated line saying why there are no results. The two
 * public functions choose only the page tag and the table of field names; pageValues() does the
 * rest, sending a cleared page to why() for its text and to fieldsReadBefore() for its count. The
 * field texts are used just for their number and to tell an empty field from an unreadable one.
 * Nothing is kept between calls.
 */
#include "ui/page_values.h"

#include <QCoreApplication>

#include <span>

namespace zentavo::ui {

namespace {

using Cause = PageOutcome::Clearing::Cause;

// The fields as their captions name them, in reading order.
constexpr std::array<const char *, 4> kFrequencyFields{"R1", "R2", "R3", "C"};
// The order must match the array the caller passes, because Clearing::field indexes both.
// QT_TRANSLATE_NOOP only marks a text for extraction; why() translates it at each call, under the
// same "PageValues" context.
constexpr std::array<const char *, 5> kComponentsFields{
    QT_TRANSLATE_NOOP("PageValues", "Alsó f"), QT_TRANSLATE_NOOP("PageValues", "Felső f"),
    QT_TRANSLATE_NOOP("PageValues", "Erősítés"), "C", QT_TRANSLATE_NOOP("PageValues", "Jósági tényező")};

QString why(const PageOutcome::Clearing &clearing, std::span<const char *const> names,
            std::span<const std::string_view> fields)
{
    // An index past the table gives an empty name instead of a read out of bounds.
    const QString field =
        clearing.field < names.size() ? QCoreApplication::translate("PageValues", names[clearing.field]) : QString();
    // An empty field shares the NotANumber cause with an unreadable one, so the text itself
    // decides which sentence is shown.
    const bool empty = clearing.field < fields.size() && fields[clearing.field].empty();
    switch (clearing.cause) {
    case Cause::NotANumber:
        return empty ? QCoreApplication::translate("PageValues", "Nincs eredmény: a(z) „%1” mező üres.").arg(field)
                     : QCoreApplication::translate(
                           "PageValues", "Nincs eredmény: a(z) „%1” mező szövege nem szám (hiba a %2. karakternél).")
                           .arg(field)
                           .arg(clearing.errorPos);
    case Cause::Zero:
        return QCoreApplication::translate("PageValues", "Nincs eredmény: a(z) „%1” mező értéke nulla.").arg(field);
    case Cause::EqualEdges:
        return QCoreApplication::translate("PageValues", "Nincs eredmény: az alsó és a felső frekvencia egyenlő.");
    case Cause::NoDesign:
        return QCoreApplication::translate("PageValues",
                                           "Nincs eredmény: |erősítés| ≥ 2·Q², ilyen szűrő nem tervezhető.");
    case Cause::None: break;
    }
    return QCoreApplication::translate("PageValues", "Nincs eredmény.");
}

// The fields that read as usable numbers before the page cleared.
std::size_t fieldsReadBefore(const PageOutcome::Clearing &clearing, std::size_t count)
{
    // The index of the failing field is also the count of those before it: a zero in field 2
    // leaves fields 0 and 1 as read. Equal edges concern the first two fields, and a design is
    // refused only once every field has been read.
    switch (clearing.cause) {
    case Cause::NotANumber:
    case Cause::Zero: return clearing.field;
    case Cause::EqualEdges: return 2;
    case Cause::NoDesign: return count;
    case Cause::None: break;
    }
    return 0;
}

PageValues pageValues(PageValues::Page page, std::span<const std::string_view> fields,
                      std::span<const char *const> names, const PageOutcome &outcome)
{
    PageValues values;
    values.page = page;
    values.fields = outcome.values;
    switch (outcome.state) {
    case PageOutcome::State::Results:
        // Only this state sets the flag; the other two rely on the default in PageValues.
        values.cleared = false;
        values.fieldsRead = fields.size();
        break;
    case PageOutcome::State::Cleared:
        values.clearedBecause = why(outcome.clearing, names, fields);
        values.fieldsRead = fieldsReadBefore(outcome.clearing, fields.size());
        break;
    case PageOutcome::State::Fault:
        // The fault's own text stays English in every language.
        values.clearedBecause = QCoreApplication::translate("PageValues", "Nincs eredmény: %1")
                                    .arg(QString::fromUtf8(outcome.fault.data(), qsizetype(outcome.fault.size())));
        break;
    }
    return values;
}

}  // namespace

PageValues frequencyPageValues(const std::array<std::string_view, 4> &fields, const PageOutcome &outcome)
{
    return pageValues(PageValues::Page::Frequency, fields, kFrequencyFields, outcome);
}

PageValues componentsPageValues(const std::array<std::string_view, 5> &fields, const PageOutcome &outcome)
{
    return pageValues(PageValues::Page::Components, fields, kComponentsFields, outcome);
}

}  // namespace zentavo::ui
