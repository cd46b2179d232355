// The fields hand every text to circuit::readTypedNumber; Qt's spin box keeps
// the last good value when a text is not Acceptable, and fixup() is where it
// gives up on one at the end of the typing.
#include "ui/response/number_box.h"

#include "circuit/typed_number.h"
#include "circuit/units.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

#include <cmath>
#include <functional>

namespace zentavo::response {

namespace {

constexpr int kReadBackDigits = 9;

const QColor kRefusedBase(0xff, 0xd6, 0xd6);

// The next value of the 1, 2, 5 sequence `steps` away from `value`; from
// between two members the first step lands on the nearer one that way.
double stepOf125(double value, int steps)
{
    static constexpr double kMantissas[] = {1, 2, 5};
    // Members by index: three to a decade.
    const auto member = [](long index) {
        const long decade = index >= 0 ? index / 3 : -((-index + 2) / 3);
        return kMantissas[index - 3 * decade] * std::pow(10.0, double(decade));
    };
    const double tolerance = value * 1e-9;
    long index = 3 * long(std::floor(std::log10(value)));
    while (member(index + 1) <= value + tolerance)
        ++index;
    while (member(index) > value + tolerance)
        --index;
    const bool onMember = std::abs(member(index) - value) <= tolerance;
    return member(steps > 0 || onMember ? index + steps : index + steps + 1);
}

// Sets the mark on a field: a pale red base, and why in the tooltip.
void mark(QAbstractSpinBox *box, const QString &why)
{
    const bool refused = !why.isEmpty();
    if (box->property("refused").toBool() == refused && box->toolTip() == why)
        return;
    box->setProperty("refused", refused);
    // A palette with nothing set inherits the window's.
    QPalette palette;
    if (refused)
        palette.setColor(QPalette::Base, kRefusedBase);
    box->setPalette(palette);
    box->setToolTip(why);
}

QString refusalText(const QString &text, bool readable, const QString &low, const QString &high, const QString &kept)
{
    const QString typed = text.trimmed();
    if (readable)
        return QCoreApplication::translate("zentavo::response::NumberBox",
                                           "„%1” kívül esik a tartományon (%2 … %3); maradt: %4.")
            .arg(typed, low, high, kept);
    return QCoreApplication::translate("zentavo::response::NumberBox", "„%1” nem olvasható számként; maradt: %2.")
        .arg(typed, kept);
}

// At once after Enter; after a focus lost, once the event is done: the focus
// also leaves a field whose window is being taken down, which must not compute.
void afterEditing(QAbstractSpinBox *box, const std::function<void()> &goBack)
{
    if (box->hasFocus())
        goBack();
    else
        QTimer::singleShot(0, box, goBack);
}

std::optional<double> readText(const QString &text, const circuit::TypedNumberRules &rules)
{
    const QByteArray utf8 = text.toUtf8();
    return circuit::readTypedNumber(std::string_view(utf8.data(), std::size_t(utf8.size())), rules);
}

// What both kinds of field set up alike. The spin box puts a value's text in
// with the line's signals blocked: the state is looked at again with each
// value and at the end of typing.
template <class Box, class Value>
void setUpField(Box *box, const char *name, Value low, Value high, QLineEdit *line, TypingRound<Value> &typing,
                const std::function<void(const QString &)> &showState, void (Box::*finishEditing)())
{
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    QObject::connect(line, &QLineEdit::textEdited, box, [box, &typing, showState](const QString &text) {
        typing.began(box->value());
        showState(text);
    });
    QObject::connect(box, &Box::valueChanged, box, [box, showState] { showState(box->text()); });
    QObject::connect(box, &QAbstractSpinBox::editingFinished, box, finishEditing);
}

}  // namespace

NumberBox::NumberBox(const char *name, const char *unit, NumberDisplay display, double low, double high, int decimals,
                     double shownScale)
    : m_unit(unit)
    , m_display(display)
    , m_shownScale(display == NumberDisplay::Prefixed ? shownScale : 1)
{
    setDecimals(decimals);
    setUpField(
        this, name, low, high, lineEdit(), m_typing, [this](const QString &text) { showState(text); },
        &NumberBox::finishEditing);
}

std::optional<double> NumberBox::read(const QString &text) const
{
    return readText(text, {m_unit, false, m_shownScale});
}

QValidator::State NumberBox::validate(QString &text, int &) const
{
    const std::optional<double> value = read(text);
    return value && *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double NumberBox::valueFromText(const QString &text) const
{
    return read(text).value_or(value());
}

QString NumberBox::textFromValue(double value) const
{
    const QString unit = QString::fromUtf8(m_unit);
    switch (m_display) {
    case NumberDisplay::Fixed:
        return QString::number(value, 'f', decimals()) + (unit.isEmpty() ? QString() : u' ' + unit);
    case NumberDisplay::Prefixed:
        return QString::number(value / m_shownScale, 'g', kReadBackDigits) + u' '
               + QString::fromStdString(circuit::siUnitFor(m_shownScale, m_unit).name);
    case NumberDisplay::Plain: break;
    }
    return QString::number(value, 'g', kReadBackDigits + 3);
}

void NumberBox::fixup(QString &text) const
{
    // Qt puts the last value read back next; finishEditing() goes back further.
    m_typing.refused(text);
}

void NumberBox::showState(const QString &text)
{
    const std::optional<double> typed = read(text);
    if (typed && *typed >= minimum() && *typed <= maximum())
        return mark(this, {});
    mark(this, refusalText(text, typed.has_value(), textFromValue(minimum()), textFromValue(maximum()),
                           textFromValue(value())));
}

// A text left unreadable gives back the value from before it was typed, not
// one read on the way ("1e4" on the way to "1e400"); the tooltip says why.
void NumberBox::finishEditing()
{
    const std::optional<double> back = m_typing.end();
    showState(text());
    if (!back)
        return;
    const auto goBack = [this, value = *back, typed = m_typing.refusedText] {
        setValue(value);
        showState(text());
        setToolTip(refusalText(typed, read(typed).has_value(), textFromValue(minimum()), textFromValue(maximum()),
                               textFromValue(this->value())));
    };
    afterEditing(this, goBack);
}

void NumberBox::stepBy(int steps)
{
    if (m_display == NumberDisplay::Fixed || !(value() > 0))
        return QDoubleSpinBox::stepBy(steps);
    setValue(std::clamp(stepOf125(value(), steps), minimum(), maximum()));
    showState(text());
    selectAll();
}

CountBox::CountBox(const char *name, int low, int high)
{
    setUpField(
        this, name, low, high, lineEdit(), m_typing, [this](const QString &text) { showState(text); },
        &CountBox::finishEditing);
}

std::optional<int> CountBox::read(const QString &text) const
{
    const std::optional<double> value = readText(text, {});
    if (!value || *value != std::trunc(*value) || *value < minimum() || *value > maximum())
        return std::nullopt;
    return int(*value);
}

QValidator::State CountBox::validate(QString &text, int &) const
{
    return read(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

int CountBox::valueFromText(const QString &text) const
{
    return read(text).value_or(value());
}

void CountBox::fixup(QString &text) const
{
    m_typing.refused(text);
}

QString CountBox::refusal(const QString &text) const
{
    return refusalText(text, readText(text, {}).has_value(), QString::number(minimum()), QString::number(maximum()),
                       QString::number(value()));
}

void CountBox::showState(const QString &text)
{
    mark(this, read(text) ? QString() : refusal(text));
}

void CountBox::finishEditing()
{
    const std::optional<int> back = m_typing.end();
    showState(text());
    if (!back)
        return;
    afterEditing(this, [this, value = *back, typed = m_typing.refusedText] {
        setValue(value);
        showState(text());
        setToolTip(refusal(typed));
    });
}

}  // namespace zentavo::response
