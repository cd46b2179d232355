// The fields hand every text to circuit::readTypedNumber; Qt's spin box keeps
// the last good value when a text is not Acceptable, and fixup() is where it
// gives up on one: that is where the refusal is shown.
#include "ui/response/number_box.h"

#include "circuit/typed_number.h"
#include "circuit/units.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <cmath>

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

QString refusalText(const QString &typed, bool readable, const QString &low, const QString &high, const QString &kept)
{
    if (readable)
        return QCoreApplication::translate("zentavo::response::NumberBox",
                                           "„%1” kívül esik a tartományon (%2 … %3); maradt: %4.")
            .arg(typed, low, high, kept);
    return QCoreApplication::translate("zentavo::response::NumberBox", "„%1” nem olvasható számként; maradt: %2.")
        .arg(typed, kept);
}

}  // namespace

NumberBox::NumberBox(const char *name, const char *unit, NumberDisplay display, double low, double high, int decimals)
    : m_unit(unit)
    , m_display(display)
{
    setObjectName(QLatin1String(name));
    setDecimals(decimals);
    setRange(low, high);
    // Read once typing is done: "1e400" passes through "1e4" on its way.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        const std::optional<double> value = read(text);
        if (value && *value >= minimum() && *value <= maximum())
            mark(this, {});
        else
            showRefusal(text);
    });
}

std::optional<double> NumberBox::read(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    return circuit::readTypedNumber(std::string_view(utf8.data(), std::size_t(utf8.size())), {m_unit, false});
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
    case NumberDisplay::Prefixed: return QString::fromStdString(circuit::siText(value, m_unit, kReadBackDigits));
    case NumberDisplay::Plain: break;
    }
    return QString::number(value, 'g', kReadBackDigits + 3);
}

void NumberBox::fixup(QString &text) const
{
    // The spin box puts the last good value back next; the mark stays.
    const_cast<NumberBox *>(this)->showRefusal(text);
}

void NumberBox::showRefusal(const QString &text)
{
    const std::optional<double> typed = read(text);
    mark(this, refusalText(text.trimmed(), typed.has_value(), textFromValue(minimum()), textFromValue(maximum()),
                           textFromValue(value())));
}

void NumberBox::stepBy(int steps)
{
    if (m_display == NumberDisplay::Fixed || !(value() > 0))
        return QDoubleSpinBox::stepBy(steps);
    mark(this, {});
    setValue(std::clamp(stepOf125(value(), steps), minimum(), maximum()));
    selectAll();
}

CountBox::CountBox(const char *name, int low, int high)
{
    setObjectName(QLatin1String(name));
    setRange(low, high);
    setKeyboardTracking(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (read(text))
            mark(this, {});
        else
            showRefusal(text);
    });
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
    const_cast<CountBox *>(this)->showRefusal(text);
}

void CountBox::showRefusal(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const bool readable =
        circuit::readTypedNumber(std::string_view(utf8.data(), std::size_t(utf8.size())), {}).has_value();
    mark(this, refusalText(text.trimmed(), readable, QString::number(minimum()), QString::number(maximum()),
                           QString::number(value())));
}

}  // namespace zentavo::response
