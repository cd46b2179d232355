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

}  // namespace

NumberBox::NumberBox(const char *name, const char *unit, NumberDisplay display, double low, double high, int decimals,
                     double shownScale)
    : m_unit(unit)
    , m_display(display)
    , m_shownScale(display == NumberDisplay::Prefixed ? shownScale : 1)
{
    setObjectName(QLatin1String(name));
    setDecimals(decimals);
    setRange(low, high);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The spin box puts a value's text in with the line's signals blocked:
    // the state is looked at again with each value and at the end of typing.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_beforeTyping)
            m_beforeTyping = value();
        showState(text);
    });
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { showState(text()); });
    connect(this, &QAbstractSpinBox::editingFinished, this, &NumberBox::finishEditing);
}

std::optional<double> NumberBox::read(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    return circuit::readTypedNumber(std::string_view(utf8.data(), std::size_t(utf8.size())),
                                    {m_unit, false, m_shownScale});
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
    auto *self = const_cast<NumberBox *>(this);
    self->m_endedRefused = true;
    self->m_refusedText = text;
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
    const bool goesBack = m_endedRefused && m_beforeTyping;
    const double before = m_beforeTyping.value_or(value());
    m_beforeTyping.reset();
    m_endedRefused = false;
    showState(text());
    if (!goesBack)
        return;
    const auto goBack = [this, value = before, typed = m_refusedText] {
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
    setObjectName(QLatin1String(name));
    setRange(low, high);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The spin box puts a value's text in with the line's signals blocked:
    // the state is looked at again with each value and at the end of typing.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_beforeTyping)
            m_beforeTyping = value();
        showState(text);
    });
    connect(this, &QSpinBox::valueChanged, this, [this] { showState(text()); });
    connect(this, &QAbstractSpinBox::editingFinished, this, &CountBox::finishEditing);
}

std::optional<int> CountBox::read(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    const std::optional<double> value =
        circuit::readTypedNumber(std::string_view(utf8.data(), std::size_t(utf8.size())), {});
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
    auto *self = const_cast<CountBox *>(this);
    self->m_endedRefused = true;
    self->m_refusedText = text;
}

QString CountBox::refusal(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    const bool readable =
        circuit::readTypedNumber(std::string_view(utf8.data(), std::size_t(utf8.size())), {}).has_value();
    return refusalText(text, readable, QString::number(minimum()), QString::number(maximum()),
                       QString::number(value()));
}

void CountBox::showState(const QString &text)
{
    mark(this, read(text) ? QString() : refusal(text));
}

void CountBox::finishEditing()
{
    const bool goesBack = m_endedRefused && m_beforeTyping;
    const int before = m_beforeTyping.value_or(value());
    m_beforeTyping.reset();
    m_endedRefused = false;
    showState(text());
    if (!goesBack)
        return;
    afterEditing(this, [this, value = before, typed = m_refusedText] {
        setValue(value);
        showState(text());
        setToolTip(refusal(typed));
    });
}

}  // namespace zentavo::response
