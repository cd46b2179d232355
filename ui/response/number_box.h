// The window's numeric fields: each reads what engineers type through the
// circuit engine's one reader, and refuses what it cannot read visibly (the
// field marked, its last good value kept) instead of changing it silently.
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace zentavo::response {

// How a field writes its value: with a fixed number of decimals and the unit
// after it ("5.00 %"); with an SI prefix ("3 MHz"); or as a plain number
// ("200000"). Prefixed and plain fields step along 1, 2, 5, 10...
enum class NumberDisplay { Fixed, Prefixed, Plain };

class NumberBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    NumberBox(const char *name, const char *unit, NumberDisplay display, double low, double high, int decimals = 0);

    // The last text typed was refused; it stays marked until the next typing.
    bool refused() const { return property("refused").toBool(); }

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &text) const override;
    void stepBy(int steps) override;

private:
    std::optional<double> read(const QString &text) const;
    void showRefusal(const QString &text);

    const char *m_unit;
    NumberDisplay m_display;
};

// A whole number (the number of stages) read the same way.
class CountBox : public QSpinBox {
    Q_OBJECT
public:
    CountBox(const char *name, int low, int high);

    bool refused() const { return property("refused").toBool(); }

    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &text) const override;

private:
    std::optional<int> read(const QString &text) const;
    void showRefusal(const QString &text);
};

}  // namespace zentavo::response
