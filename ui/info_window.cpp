/*
 * Builds a fixed-size dialog from a table of label rows, a logo, a notice and one button, and
 * makes the mail address and the logo behave as links. A click on a link goes from its ClickFilter
 * through guard() to a handler that hands a URL to the desktop. Showing the dialog passes through
 * setVisible(), which first moves it back to its stored place, fitted to the screen.
 */
#include "ui/info_window.h"

#include "ui/artwork.h"
#include "ui/click_filter.h"
#include "ui/error_box.h"
#include "ui/maker.h"
#include "ui/placement.h"
#include "ui/window_font.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <algorithm>

namespace zentavo::ui {

namespace {

enum class Look { Plain, Bold, Title, Link };

// A text of the window, within its frame (whose font is bold).
struct LabelRow {
    // Points at the member of m_texts that makeLabel() fills, so createUi() can reach the label
    // afterwards.
    QLabel **slot;
    const char *name;  // the object name tests find it by
    int x, y, w, h;
    const char *text;
    Look look;
};

constexpr QPoint storedPosition{474, 194};
constexpr int tooltipMilliseconds = 2500;

// Sets weight and underline even when they are off: a label would otherwise inherit the frame's
// bold. Family and size stay unset, except for the title's size, and so come from the window.
QFont lookFont(Look look)
{
    QFont font;
    font.setBold(look == Look::Bold || look == Look::Title);
    if (look == Look::Title)
        font.setPixelSize(16);
    font.setUnderline(look == Look::Link);
    return font;
}

// Where no translation is found, translate() returns its source text, so the version and the
// author can share this path with the marked texts. The font has to be set before sizeHint() is
// asked, since the width depends on it.
QLabel *makeLabel(const LabelRow &row, QWidget *parent)
{
    auto *label = new QLabel(QCoreApplication::translate("InfoWindow", row.text), parent);
    label->setObjectName(QLatin1String(row.name));
    label->setFont(lookFont(row.look));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the title's line runs into the next row
    // Grows to the right like a self-sizing label, never clipping its text.
    label->setGeometry(row.x, row.y, std::max(row.w, label->sizeHint().width()), row.h);
    *row.slot = label;
    return label;
}

// Gives a widget only the look of a link; onClick() adds the behaviour. It returns the widget with
// its own type, so that a call can wrap a constructor.
template <class Widget>
Widget *asLink(Widget *widget, const char *tooltip)
{
    widget->setCursor(Qt::PointingHandCursor);
    widget->setToolTip(QCoreApplication::translate("InfoWindow", tooltip));
    widget->setToolTipDuration(tooltipMilliseconds);
    return widget;
}

}  // namespace

InfoWindow::InfoWindow(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QCoreApplication::translate("InfoWindow", "Program információ"));
    // Set before createUi(), because the labels are measured there in the font they inherit from
    // the window.
    setFont(windowFont());
    setFixedSize(259, 176);
    setModal(true);
    createUi();
}

void InfoWindow::createUi()
{
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("GroupBox1"));
    m_frame->setGeometry(10, 4, 240, 125);
    m_frame->setFont(lookFont(Look::Bold));
    const LabelRow labelRows[] = {
        {&m_texts.title, "Label1", 24, 16, 172, 20, QT_TRANSLATE_NOOP("InfoWindow", "Zentavo méretezés"), Look::Title},
        {&m_texts.edition, "Label2", 96, 32, 52, 13, QT_TRANSLATE_NOOP("InfoWindow", "Free verzió"), Look::Plain},
        {&m_texts.version, "Label3", 200, 24, 25, 13, "V 1.0", Look::Plain},
        {&m_texts.author, "Label5", 104, 57, 68, 13, maker::author, Look::Bold},
        {&m_texts.email, "Label9", 80, 73, 126, 13, maker::email, Look::Link},
    };
    for (const auto &row : labelRows)
        makeLabel(row, m_frame);
    // Starts from the label's own palette, so that only the text colour changes.
    QPalette linkColour = m_texts.email->palette();
    linkColour.setColor(QPalette::WindowText, Qt::blue);
    m_texts.email->setPalette(linkColour);
    asLink(m_texts.email, QT_TRANSLATE_NOOP("InfoWindow", "Email küldése"));
    onClick(m_texts.email, &InfoWindow::sendMail);

    m_logo = asLink(new SvgPicture(QStringLiteral(":/logo.svg"), m_frame), QT_TRANSLATE_NOOP("InfoWindow", "Weboldal"));
    m_logo->setObjectName(QStringLiteral("Image2"));
    m_logo->setGeometry(24, 49, 32, 46);
    onClick(m_logo, &InfoWindow::openWebPage);

    // Created after the frame so that it covers the frame's bottom line.
    m_notice = new QLabel(QString::fromUtf8(maker::notice), this);
    m_notice->setObjectName(QStringLiteral("Panel1"));
    m_notice->setGeometry(52, 119, 156, 17);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setAutoFillBackground(true);

    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                           QCoreApplication::translate("InfoWindow", "&OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setGeometry(92, 144, 75, 25);
    m_ok->setDefault(true);
    m_ok->setFocus();
    // The result code does not matter to the main window; rejecting just ends exec() and hides the
    // dialog, which is kept for the next time.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::reject);
}

// The filter is a child of its target and is deleted with it. The handler runs inside guard(), so
// a fault ends in the error box instead of leaving the event loop.
void InfoWindow::onClick(QWidget *target, void (InfoWindow::*handler)())
{
    connect(new ClickFilter(target), &ClickFilter::clicked, this,
            [this, handler] { guard([this, handler] { (this->*handler)(); }); });
}

void InfoWindow::sendMail()
{
    // The address goes out as it is, unescaped.
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("mailto:") + QString::fromUtf8(maker::email) + QStringLiteral("?subject=Zentavo&body=")));
}

void InfoWindow::openWebPage()
{
    // Override cursors form a stack, so this call needs the matching restore below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(maker::webPage)));
    QGuiApplication::restoreOverrideCursor();
}

// Both show() and exec() arrive here, so a window that was dragged away opens at the stored
// position again.
void InfoWindow::setVisible(bool visible)
{
    if (visible)
        placeOnScreen();
    QDialog::setVisible(visible);
}

void InfoWindow::placeOnScreen()
{
    // The stored position, on the main window's monitor.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // On a monitor whose corner is at 1920, 0 the stored point 474, 194 becomes 2394, 194 before
    // the fitting.
    move(keptOnScreen(screen->geometry().topLeft() + storedPosition, size(), screen->availableGeometry()));
}

QPoint keptOnScreen(QPoint position, QSize size, const QRect &available)
{
    // The given position is the frame's corner, while the fitting works on the area inside the
    // frame. The allowance is therefore added first and taken off the result, which move() again
    // reads as the frame's corner.
    const QPoint frameCorner(kFrameAllowance.left(), kFrameAllowance.top());
    return fittedToScreen(QRect(position + frameCorner, size), available, size).topLeft() - frameCorner;
}

void InfoWindow::keyPressEvent(QKeyEvent *event)
{
    // Returning before the base class matters: QDialog would answer this key with reject().
    if (event->matches(QKeySequence::Cancel))
        return;  // Esc leaves the window open.
    QDialog::keyPressEvent(event);
}

}  // namespace zentavo::ui
