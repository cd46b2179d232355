// The window's numeric fields: each reads what engineers type through the
// circuit engine's one reader, and refuses what it cannot read visibly (the
// field marked, its last good value kept) instead of changing it silently.
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

namespace zentavo::response {

// How a field writes its value: with a fixed number of decimals and the unit
// after it ("5.00 %"); in one prefixed unit throughout ("10 nV/√Hz",
// "0.5 MHz"), the unit a bare number typed is read in; or as a plain number
// ("200000"). Prefixed and plain fields step along 1, 2, 5, 10...
enum class NumberDisplay { Fixed, Prefixed, Plain };

// One round of typing in a field: the value it began from, and the text
// refused it ended on, if it did.
template <class Value>
struct TypingRound {
    std::optional<Value> before;
    bool endedRefused = false;
    QString refusedText;

    void began(Value value)
    {
        if (!before)
            before = value;
    }
    void refused(const QString &text)
    {
        endedRefused = true;
        refusedText = text;
    }
    // Closes the round: the value to go back to when it ended on a refused text.
    std::optional<Value> end()
    {
        const std::optional<Value> back = endedRefused ? before : std::nullopt;
        before.reset();
        endedRefused = false;
        return back;
    }
};

// Each field follows its text as it is typed. A text it cannot read marks the
// field and leaves the last value read in use; left so, the field goes back to
// the value it held before the typing. The mark follows the text shown: a
// readable value shown is never marked.
class NumberBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    // `shownScale`: the prefix a Prefixed field writes and reads bare numbers in (1e-9: nano).
    NumberBox(const char *name, const char *unit, NumberDisplay display, double low, double high, int decimals = 0,
              double shownScale = 1);

    // The text shown cannot be read or is out of range; why is in the tooltip.
    bool refused() const { return property("refused").toBool(); }

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &text) const override;
    void stepBy(int steps) override;

private:
    std::optional<double> read(const QString &text) const;
    void showState(const QString &text);
    void finishEditing();

    const char *m_unit;
    NumberDisplay m_display;
    double m_shownScale;
    mutable TypingRound<double> m_typing;  // fixup() ends a round refused
};

// A whole number (the number of stages) read and followed the same way.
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
    QString refusal(const QString &text) const;
    void showState(const QString &text);
    void finishEditing();

    mutable TypingRound<int> m_typing;
};

}  // namespace zentavo::response
