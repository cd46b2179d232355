/*
 * Builds the information dialog from a table of labels plus a logo, a notice and an OK button, and
 * opens the mail program or the web page when a link is clicked. The group box must exist before
 * the labels, which are its children, and the labels before the link colours and click handlers
 * are attached. Clicks reach their handlers through a ClickFilter and guard(). Each showing passes
 * through setVisible(), which first moves the dialog to its fixed place on the monitor.
 */
#include "About.h"

#include "ClickFilter.h"
#include "ErrorBox.h"
#include "Maker.h"
#include "WindowFont.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSvgWidget>
#include <QUrl>

namespace {

enum class Look { Plain, Bold, Title, Link };

struct LabelRow {
    QLabel *TForm2::*member;
    const char *name;
    int x, y, w, h;
    const char *text;
    Look look;
};

// Gives a row both the member pointer and its spelling, so that the object name follows the member
// when it is renamed.
#define CONTROL(member) &TForm2::member, #member

// Within GroupBox1, whose font is bold.
const LabelRow labelRows[] = {
    {CONTROL(Label1), 24, 16, 172, 20, "Zentavo méretezés", Look::Title},
    {CONTROL(Label2), 96, 32, 52, 13, "Free verzió", Look::Plain},
    {CONTROL(Label3), 200, 24, 25, 13, "V 1.0", Look::Plain},
    {CONTROL(Label5), 104, 57, 68, 13, zentavo::maker::author, Look::Bold},
    {CONTROL(Label9), 80, 73, 126, 13, zentavo::maker::email, Look::Link},
};

#undef CONTROL

// Counted from the top left corner of a monitor, not of the whole desktop.
constexpr QPoint storedPosition{474, 194};
constexpr int tooltipMilliseconds = 2500;

// Weight and underline are set even when they are off, because an attribute left unset is
// inherited: a Plain label would otherwise turn bold inside the bold group box. The family, and
// the size except for the title, stay unset and come from the parent.
QFont lookFont(Look look)
{
    QFont font;
    font.setBold(look == Look::Bold || look == Look::Title);
    if (look == Look::Title)
        font.setPixelSize(16);
    font.setUnderline(look == Look::Link);
    return font;
}

void makeLabel(TForm2 &form, const LabelRow &row)
{
    auto *label = new QLabel(QString::fromUtf8(row.text), form.GroupBox1);
    label->setObjectName(QLatin1String(row.name));
    // Must come before sizeHint() below, which measures the text in the label's current font. A
    // title that needs 190 pixels then gets 190 instead of its row's 172.
    label->setFont(lookFont(row.look));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the title's line runs into the next row
    // Grows to the right like a self-sizing label, never clipping its text.
    label->setGeometry(row.x, row.y, std::max(row.w, label->sizeHint().width()), row.h);
    form.*row.member = label;
}

// Hands the widget back with its own type, so that a call can wrap a construction, as for Image2.
template <class Widget>
Widget *asLink(Widget *widget, const char *tooltip)
{
    widget->setCursor(Qt::PointingHandCursor);
    widget->setToolTip(QString::fromUtf8(tooltip));
    widget->setToolTipDuration(tooltipMilliseconds);
    return widget;
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Program információ"));
    setFont(zentavo::ui::windowFont());
    setFixedSize(259, 176);
    setModal(true);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(10, 4, 240, 125);
    GroupBox1->setFont(lookFont(Look::Bold));
    for (const auto &row : labelRows)
        makeLabel(*this, row);
    QPalette linkColour = Label9->palette();
    linkColour.setColor(QPalette::WindowText, Qt::blue);
    Label9->setPalette(linkColour);
    asLink(Label9, "Email küldése");
    onClick(Label9, &TForm2::Label9Click);

    Image2 = asLink(new QSvgWidget(QStringLiteral(":/logo.svg"), GroupBox1), "Weboldal");
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(24, 49, 32, 46);
    onClick(Image2, &TForm2::Image2Click);

    // Created after the frame so that it covers the frame's bottom line.
    Panel1 = new QLabel(QString::fromUtf8(zentavo::maker::notice), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(52, 119, 156, 17);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(92, 144, 75, 25);
    // Enter presses this button.
    BitBtn1->setDefault(true);
    BitBtn1->setFocus();
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

// The filter is a child of the target and is deleted with it, so nothing here keeps a pointer to
// it. With the dialog as context, the connection ends when the dialog is destroyed.
void TForm2::onClick(QWidget *target, void (TForm2::*handler)())
{
    using zentavo::ui::ClickFilter;
    connect(new ClickFilter(target), &ClickFilter::clicked, this,
            [this, handler] { zentavo::ui::guard([this, handler] { (this->*handler)(); }); });
}

void TForm2::Label9Click()
{
    // The address goes out as it is, unescaped.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(zentavo::maker::email)
                                   + QStringLiteral("?subject=Zentavo&body=")));
}

void TForm2::Image2Click()
{
    // Override cursors form a stack, so this call needs exactly one restore after the page has
    // been handed over.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(zentavo::maker::webPage)));
    QGuiApplication::restoreOverrideCursor();
}

// show() and exec() both end up here, which makes it the one place to position the window before
// it appears. A position the user dragged it to is therefore not kept for the next showing.
void TForm2::setVisible(bool visible)
{
    if (visible)
        placeOnScreen();
    QDialog::setVisible(visible);
}

void TForm2::placeOnScreen()
{
    // The stored position, on the main window's monitor.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // On a monitor whose area starts at (1920, 0) the dialog goes to (2394, 194).
    move(screen->geometry().topLeft() + storedPosition);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on this key. Other keys must still be passed on, or Enter
    // would no longer reach the default button.
    if (event->matches(QKeySequence::Cancel))
        return;  // Esc leaves the window open.
    QDialog::keyPressEvent(event);
}
