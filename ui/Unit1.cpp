/*
 * Builds the main window from tables of controls, recalculates a page when one of its fields
 * changes, and carries the fields and the page index between the settings file and the screen. A
 * change runs through guard() to Edit1Change() or Edit5Change(), which pass the field texts to the
 * page's calculation and show the outcome on its labels. The settings are read after the first
 * show, not in the constructor, and written when the window closes. The tables refer to parents by
 * name, so panel and pages have to be created before the controls inside them.
 */
#include "Unit1.h"

#include "About.h"
#include "ErrorBox.h"
#include "FieldValidator.h"
#include "WindowFont.h"
#include "calc/pages.h"
#include "settings/settings.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSvgWidget>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using zentavo::PageOutcome;
namespace settings = zentavo::settings;

enum class Parent { Window, Panel1, TabSheet1, TabSheet2 };

// Input captions hug their field from the left; results run to the page's right
// edge, so that any result text fits as the designed self-sizing labels would.
enum class Look { Caption, Input, Result };

// The controls as designed, in pixels at 96 dpi within their parent.
template <class Widget>
struct Row {
    Widget *TForm1::*member;
    const char *name;
    Parent parent;
    int x, y, w, h;
    const char *text;
    Look look = Look::Caption;
};

// Supplies the first two columns of a row, so the object name cannot differ from the member's
// name.
#define CONTROL(member) &TForm1::member, #member

const Row<QPushButton> buttonRows[] = {
    {CONTROL(Button1), Parent::Window, 488, 256, 105, 25, "Vége"},
    {CONTROL(BitBtn1), Parent::Window, 416, 256, 65, 25, "Info"},
};

const Row<QLabel> labelRows[] = {
    {CONTROL(Label1), Parent::TabSheet1, 32, 11, 63, 13, "R1 (kohm):", Look::Input},
    {CONTROL(Label2), Parent::TabSheet1, 32, 35, 63, 13, "R2 (kohm):", Look::Input},
    {CONTROL(Label3), Parent::TabSheet1, 32, 59, 63, 13, "R3 (kohm):", Look::Input},
    {CONTROL(Label4), Parent::TabSheet1, 56, 83, 39, 13, "C (nF):", Look::Input},
    {CONTROL(Label5), Parent::TabSheet1, 8, 120, 56, 13, "Frekvencia:"},
    {CONTROL(Label6), Parent::TabSheet1, 88, 120, 39, 13, "", Look::Result},
    {CONTROL(Label7), Parent::TabSheet1, 8, 144, 68, 13, "Sávszélesség:"},
    {CONTROL(Label10), Parent::TabSheet1, 88, 144, 46, 13, "", Look::Result},
    {CONTROL(Label8), Parent::TabSheet1, 8, 168, 41, 13, "Erősítés:"},
    {CONTROL(Label11), Parent::TabSheet1, 88, 168, 46, 13, "", Look::Result},
    {CONTROL(Label9), Parent::TabSheet1, 8, 192, 73, 13, "Jósági tényező:"},
    {CONTROL(Label12), Parent::TabSheet1, 88, 192, 46, 13, "", Look::Result},
    {CONTROL(Label13), Parent::TabSheet2, 42, 11, 64, 13, "Alsó f (Hz):", Look::Input},
    {CONTROL(Label14), Parent::TabSheet2, 36, 35, 70, 13, "Felső f (Hz):", Look::Input},
    {CONTROL(Label15), Parent::TabSheet2, 54, 59, 51, 13, "Erősítés:", Look::Input},
    {CONTROL(Label16), Parent::TabSheet2, 65, 83, 39, 13, "C (nF):", Look::Input},
    {CONTROL(Label21), Parent::TabSheet2, 15, 107, 89, 13, "Jósági tényező:", Look::Input},
    {CONTROL(Label17), Parent::TabSheet2, 33, 144, 17, 13, "R1:"},
    {CONTROL(Label18), Parent::TabSheet2, 57, 144, 46, 13, "", Look::Result},
    {CONTROL(Label19), Parent::TabSheet2, 33, 168, 17, 13, "R2:"},
    {CONTROL(Label22), Parent::TabSheet2, 57, 168, 46, 13, "", Look::Result},
    {CONTROL(Label20), Parent::TabSheet2, 33, 192, 17, 13, "R3:"},
    {CONTROL(Label23), Parent::TabSheet2, 57, 192, 46, 13, "", Look::Result},
};

// In the order of the settings entries; the texts are the settings' defaults.
const Row<QLineEdit> editRows[] = {
    {CONTROL(Edit1), Parent::TabSheet1, 112, 8, 41, 21, nullptr},
    {CONTROL(Edit2), Parent::TabSheet1, 112, 32, 41, 21, nullptr},
    {CONTROL(Edit3), Parent::TabSheet1, 112, 56, 41, 21, nullptr},
    {CONTROL(Edit4), Parent::TabSheet1, 112, 80, 41, 21, nullptr},
    {CONTROL(Edit5), Parent::TabSheet2, 116, 8, 41, 21, nullptr},
    {CONTROL(Edit6), Parent::TabSheet2, 116, 32, 41, 21, nullptr},
    {CONTROL(Edit7), Parent::TabSheet2, 116, 56, 41, 21, nullptr},
    {CONTROL(Edit8), Parent::TabSheet2, 116, 80, 41, 21, nullptr},
    {CONTROL(Edit9), Parent::TabSheet2, 116, 104, 41, 21, nullptr},
};

const Row<QFrame> bevelRows[] = {
    {CONTROL(Bevel1), Parent::TabSheet1, 4, 104, 161, 9, nullptr},
    {CONTROL(Bevel2), Parent::TabSheet2, 4, 128, 161, 9, nullptr},
};

#undef CONTROL

constexpr QSize clientSize{602, 290};
// Equals x + width in bevelRows, 4 + 161; the two have to change together.
constexpr int pageRight = 165;  // the bevels' right end

// Reads the member at the time of the call, so the panel or page asked for must already exist. The
// buttons can be placed before the pages are created because their rows name the window itself.
QWidget *parentWidget(TForm1 &form, Parent parent)
{
    switch (parent) {
    case Parent::Panel1: return form.Panel1;
    case Parent::TabSheet1: return form.TabSheet1;
    case Parent::TabSheet2: return form.TabSheet2;
    case Parent::Window: break;
    }
    return &form;
}

template <class Widget>
Widget *place(TForm1 &form, const Row<Widget> &row)
{
    auto *widget = new Widget(parentWidget(form, row.parent));
    widget->setObjectName(QLatin1String(row.name));
    widget->setGeometry(row.x, row.y, row.w, row.h);
    // Set by property name because the template also serves QFrame, which has no setText(). A null
    // text skips the step, as for fields and bevels; an empty one, as on the result labels, is
    // still set.
    if (row.text)
        widget->setProperty("text", QString::fromUtf8(row.text));
    form.*row.member = widget;
    return widget;
}

QFont boldFont()
{
    QFont bold;
    bold.setBold(true);
    return bold;
}

// Grows a label that its text would overflow, away from the side it hugs.
void fitLabel(QLabel *label, Look look)
{
    // Comes before sizeHint(), since bold text is wider and the label has to fit the font it is
    // shown in.
    if (look != Look::Caption)
        label->setFont(boldFont());
    QRect area = label->geometry();
    const int needed = label->sizeHint().width();
    switch (look) {
    case Look::Caption: area.setWidth(std::max(area.width(), needed)); break;
    case Look::Input:
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Moves the left edge and keeps the right one. Label15 covers 54 to 104: a text 60 wide
        // moves its left edge to 104 + 1 - 60 = 45, while for one 40 wide the minimum keeps it at
        // 54.
        area.setLeft(std::min(area.left(), area.right() + 1 - needed));
        break;
    // The designed width is ignored: Label18 starts at 57 and becomes 109 pixels wide, whatever
    // its text.
    case Look::Result: area.setRight(pageRight); break;
    }
    label->setGeometry(area);
}

// Draws the line in the last two pixel rows of the widget: a bevel 9 high has its frame at y = 7,
// 2 high.
QFrame *sunkenLineAlongBottom(QFrame *bevel)
{
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setFrameRect(QRect(0, bevel->height() - 2, bevel->width(), 2));
    return bevel;
}

template <std::size_t N>
std::array<QByteArray, N> fieldTexts(const std::array<QLineEdit *, N> &edits)
{
    std::array<QByteArray, N> texts;
    std::ranges::transform(edits, texts.begin(),
                           [](const QLineEdit *edit) { return edit->text().toUtf8(); });
    return texts;
}

// The views point into the byte arrays and own nothing, so `texts` has to outlive their use. That
// is why the callers keep the result of fieldTexts() in a local variable.
template <std::size_t N>
std::array<std::string_view, N> views(const std::array<QByteArray, N> &texts)
{
    std::array<std::string_view, N> result;
    std::ranges::transform(texts, result.begin(), [](const QByteArray &text) {
        return std::string_view(text.constData(), static_cast<std::size_t>(text.size()));
    });
    return result;
}

// Shows an outcome on its result labels (in the page's writing order).
template <std::size_t N>
void showOutcome(const PageOutcome &outcome, const std::array<QLabel *, N> &labels, TForm1 &form,
                 void (TForm1::*clear)())
{
    if (outcome.state == PageOutcome::State::Cleared) {
        (form.*clear)();
        return;
    }
    // Full results fill the N labels; otherwise just the first `written` texts are shown. With two
    // written on the Frequency page, Label6 and Label10 change, while Label11 and Label12 keep
    // what they showed before.
    const std::size_t count = outcome.state == PageOutcome::State::Results ? N : outcome.written;
    for (std::size_t i = 0; i < count; ++i)
        labels[i]->setText(QString::fromStdString(outcome.texts[i]));
    // Thrown after the labels are set, so the results reached before the fault are on screen when
    // it is reported.
    if (outcome.state == PageOutcome::State::Fault)
        throw std::runtime_error(std::string(outcome.fault));
}

} // namespace

TForm1::TForm1(const QString &settingsPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settingsPath_(settingsPath)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zentavo méretezés"));
    setFont(zentavo::ui::windowFont());
    setFixedSize(clientSize);
    // The three steps depend on each other: the pages made here are the parents in buildPages(),
    // and wire() needs the finished fields. Connecting last also means that filling in the default
    // texts starts no calculation.
    buildTopLevel();
    buildPages();
    wire();
    // A child of this window, so it is deleted with it and opens on the same monitor.
    Form2 = new TForm2(this);
    Button1->setFocus();
}

void TForm1::buildTopLevel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 401, 273);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Image1 = new QSvgWidget(QStringLiteral(":/schematic.svg"), Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(15, 16, 370, 240);
    // Tells Qt not to clear the background first, which is right only while the drawing covers its
    // whole area.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    for (const auto &row : buttonRows)
        place(*this, row)->setAutoDefault(true);
    BitBtn1->setIcon(QIcon(QStringLiteral(":/info.svg")));
    BitBtn1->setIconSize(QSize(16, 16));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(416, 8, 177, 241);
    // Created without a parent, because addTab() below makes the tab widget the owner of its
    // pages.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Frekvencia"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Alkatrészek"));
    // Applies until ReadIniFile() selects the stored page.
    PageControl1->setCurrentWidget(TabSheet2);
}

void TForm1::buildPages()
{
    for (const auto &row : labelRows)
        fitLabel(place(*this, row), row.look);
    const settings::Settings defaults;
    for (std::size_t i = 0; i < std::size(editRows); ++i) {
        QLineEdit *edit = place(*this, editRows[i]);
        // The validator belongs to its field and is deleted with it.
        edit->setValidator(new zentavo::ui::FieldValidator(edit));
        // A stored text of any length comes back whole and is saved whole.
        edit->setMaxLength(std::numeric_limits<int>::max());
        // Set after the length limit is lifted, as a text set earlier would be cut at the default
        // limit. Entry i of the settings belongs to row i, so the order of editRows matters here.
        edit->setText(defaults.edits[i]);
    }
    for (const auto &row : bevelRows)
        sunkenLineAlongBottom(place(*this, row));
}

void TForm1::wire()
{
    using zentavo::ui::guard;
    // textChanged also fires when the program sets a text, not just on typing; ReadIniFile()
    // blocks it for that reason.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4})
        connect(edit, &QLineEdit::textChanged, this, [this] { guard([this] { Edit1Change(); }); });
    for (QLineEdit *edit : {Edit5, Edit6, Edit7, Edit8, Edit9})
        connect(edit, &QLineEdit::textChanged, this, [this] { guard([this] { Edit5Change(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guard([this] { Button1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });

    QWidget *const order[] = {Button1, PageControl1, Edit1, Edit2, Edit3, Edit4,
                              Edit5, Edit6, Edit7, Edit9, Edit8, BitBtn1};
    // setTabOrder() puts its second widget right after its first, so the chain is built from front
    // to back.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::centreOnDesktop()
{
    // The area covers the monitors of the virtual desktop together: two of 1920 side by side give
    // 3840, and a window 610 wide starts at (3840 - 610) / 2 = 1615. The lower bound of 0 keeps
    // the top left corner on the desktop when the window is larger than it.
    const QRect desktop = screen()->virtualGeometry();
    const QSize outer = frameGeometry().size();
    move(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
         desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Just the first show centres the window and loads the settings. Repeating this on a later
    // show would overwrite what the user has typed since with the contents of the file.
    if (!activated_) {
        activated_ = true;
        // Here the platform window exists, and with it the frame's size.
        centreOnDesktop();
        // After the window has been shown, so that a fault's box has a window behind it.
        QMetaObject::invokeMethod(
            this, [this] { zentavo::ui::guard([this] { FormActivate(); }); }, Qt::QueuedConnection);
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The result of guard() decides: when it is false, the event is refused and the window stays
    // open with its fields.
    event->setAccepted(zentavo::ui::guard([this] { FormClose(); }));
}

void TForm1::FormActivate()
{
    using zentavo::ui::guard;
    // Comes first, so that both pages calculate from the stored texts. Each calculation has its
    // own guard(), so a fault on the Frequency page does not keep the other page from being
    // calculated. settingsLoaded() follows even then, but not when reading itself throws.
    ReadIniFile();
    guard([this] { Edit1Change(); });
    guard([this] { Edit5Change(); });
    emit settingsLoaded();
}

void TForm1::Edit1Change()
{
    const auto texts = fieldTexts(std::array{Edit1, Edit2, Edit3, Edit4});
    // The labels stand in the order of the calculation's results: frequency, bandwidth, gain,
    // quality factor.
    showOutcome(zentavo::CalculateFrequencyPage(views(texts)), std::array{Label6, Label10, Label11, Label12},
         *this, &TForm1::Hiba1);
}

void TForm1::Edit5Change()
{
    const auto texts = fieldTexts(std::array{Edit5, Edit6, Edit7, Edit8, Edit9});
    // The first result belongs to Label23, beside "R3:", followed by those for R1 and R2. Sorting
    // the labels by number would put the values beside the wrong captions.
    showOutcome(zentavo::CalculateComponentsPage(views(texts)), std::array{Label23, Label18, Label22},
         *this, &TForm1::Hiba2);
}

void TForm1::Button1Click()
{
    // Goes through closeEvent(), so this button saves the settings just as the title bar's does.
    close();
}

void TForm1::BitBtn1Click()
{
    // Returns once the dialog is closed; its result is not used, as there is nothing to confirm.
    Form2->exec();
    BitBtn1->setFocus();
}

void TForm1::FormClose()
{
    WriteIniFile();
}

void TForm1::Hiba1()
{
    for (QLabel *label : {Label6, Label10, Label11, Label12})
        label->clear();
}

void TForm1::Hiba2()
{
    for (QLabel *label : {Label18, Label22, Label23})
        label->clear();
}

void TForm1::ReadIniFile()
{
    const settings::Settings stored = settings::load(settingsPath_);
    const auto edits = settingsFields();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Without it each setText() would start a calculation on a mix of stored and default
        // texts. It lasts for one pass of the loop, so the field reports changes again right after
        // its text is set.
        const QSignalBlocker noRecalculation(edits[i]);
        edits[i]->setText(stored.edits[i]);
    }
    // A page index the window does not have shows the Frequency page.
    PageControl1->setCurrentIndex(stored.tab == 1 ? 1 : 0);
}

// Index i is entry i of the settings for reading and writing alike, so Edit8 is edits[7]. Another
// order would assign the values of existing files to the wrong fields.
std::array<QLineEdit *, 9> TForm1::settingsFields() const
{
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
}

void TForm1::WriteIniFile()
{
    settings::Settings current;
    const auto edits = settingsFields();
    for (std::size_t i = 0; i < edits.size(); ++i)
        current.edits[i] = edits[i]->text();
    // Saves the page on show, not the number once read: a stored 7 opened the first page and is
    // written back as 0 unless the user switched.
    current.tab = PageControl1->currentIndex();
    settings::save(settingsPath_, current);
}
