#include "ui/main_window.h"

#include "calc/pages.h"
#include "settings/settings.h"
#include "translations/captions.h"
#include "ui/artwork.h"
#include "ui/error_box.h"
#include "ui/field_validator.h"
#include "ui/info_window.h"
#include "ui/page_values.h"
#include "ui/response_window_host.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace zentavo::ui {

namespace {

namespace settings = zentavo::settings;

// Input captions hug their field from the left; results run to the page's right
// edge, so that any result text fits as the designed self-sizing labels would.
enum class Look { Caption, Input, Result };

// A control as designed, in pixels at 96 dpi within its parent. `slot` is where
// the window keeps it, null for a control nobody reaches after it is placed.
template <class Widget>
struct Row {
    Widget **slot;
    const char *name;  // the object name: settings keys and tests find controls by it
    QWidget *parent;
    int x, y, w, h;
    const char *text;
    Look look = Look::Caption;
    const char *context = "MainWindow";  // of `text` in the translation
};

// A label whose caption the command line and the response window show too,
// translated in the context they share.
Row<QLabel> sharedCaption(const char *name, QWidget *parent, int x, int y, int w, const char *text,
                          Look look = Look::Caption)
{
    return {nullptr, name, parent, x, y, w, 13, text, look, translations::kCaptionContext};
}

constexpr QSize clientSize{602, 290};
constexpr int pageRight = 165;  // the bevels' right end

template <class Widget>
Widget *place(const Row<Widget> &row)
{
    auto *widget = new Widget(row.parent);
    widget->setObjectName(QLatin1String(row.name));
    widget->setGeometry(row.x, row.y, row.w, row.h);
    if (row.text)
        widget->setProperty("text", QCoreApplication::translate(row.context, row.text));
    if (row.slot)
        *row.slot = widget;
    return widget;
}

// The schematic with its signal names in the user's language.
QByteArray translatedSchematic()
{
    QFile file(QStringLiteral(":/schematic.svg"));
    QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const char *const names[] = {QT_TRANSLATE_NOOP("MainWindow", "BE"), QT_TRANSLATE_NOOP("MainWindow", "KI")};
    for (const char *name : names) {
        const QString translated = QCoreApplication::translate("MainWindow", name);
        svg.replace(QByteArray(">") + name + "<", ">" + translated.toHtmlEscaped().toUtf8() + "<");
    }
    return svg;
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
    if (look != Look::Caption)
        label->setFont(boldFont());
    QRect area = label->geometry();
    const int needed = label->sizeHint().width();
    switch (look) {
    case Look::Caption: area.setWidth(std::max(area.width(), needed)); break;
    case Look::Input:
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        area.setLeft(std::min(area.left(), area.right() + 1 - needed));
        break;
    case Look::Result: area.setRight(pageRight); break;
    }
    label->setGeometry(area);
}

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
    std::ranges::transform(edits, texts.begin(), [](const QLineEdit *edit) { return edit->text().toUtf8(); });
    return texts;
}

template <std::size_t N>
std::array<std::string_view, N> views(const std::array<QByteArray, N> &texts)
{
    std::array<std::string_view, N> result;
    std::ranges::transform(texts, result.begin(), [](const QByteArray &text) {
        return std::string_view(text.constData(), static_cast<std::size_t>(text.size()));
    });
    return result;
}

// Shows an outcome on its result labels (in the page's writing order); a
// cleared page clears them all.
template <std::size_t N>
void showOutcome(const PageOutcome &outcome, const std::array<QLabel *, N> &labels)
{
    if (outcome.state == PageOutcome::State::Cleared) {
        for (QLabel *label : labels)
            label->clear();
        return;
    }
    const std::size_t count = outcome.state == PageOutcome::State::Results ? N : outcome.written;
    for (std::size_t i = 0; i < count; ++i)
        labels[i]->setText(QString::fromStdString(outcome.texts[i]));
    if (outcome.state == PageOutcome::State::Fault)
        throw std::runtime_error(std::string(outcome.fault));
}

}  // namespace

MainWindow::MainWindow(const QString &settingsPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_settingsPath(settingsPath)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QCoreApplication::translate("MainWindow", "Zentavo méretezés"));
    setFont(windowFont());
    setFixedSize(clientSize);
    {
        // A line field lays out its text in the default font before it takes
        // the window's: with the window font as the default, start-up loads no
        // font the window does not show.
        const QFont systemFont = QApplication::font();
        QApplication::setFont(font());
        createUi();
        createPages();
        QApplication::setFont(systemFont);
    }
    createConnections();
    m_buttons.quit->setFocus();
}

void MainWindow::createUi()
{
    auto *schematicFrame = new QFrame(this);
    schematicFrame->setObjectName(QStringLiteral("Panel1"));
    schematicFrame->setGeometry(8, 8, 401, 273);
    schematicFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_schematic = new SvgPicture(translatedSchematic(), schematicFrame);
    m_schematic->setObjectName(QStringLiteral("Image1"));
    m_schematic->setGeometry(15, 16, 370, 240);
    m_schematic->setAttribute(Qt::WA_OpaquePaintEvent);

    const Row<QPushButton> buttonRows[] = {
        {&m_buttons.quit, "Button1", this, 538, 256, 55, 25, QT_TRANSLATE_NOOP("MainWindow", "Vége")},
        {&m_buttons.info, "BitBtn1", this, 416, 256, 55, 25, QT_TRANSLATE_NOOP("MainWindow", "Info")},
        {&m_buttons.graph, "GraphButton", this, 477, 256, 55, 25, QT_TRANSLATE_NOOP("MainWindow", "&Grafikon")},
    };
    for (const auto &row : buttonRows)
        place(row)->setAutoDefault(true);
    m_buttons.info->setIcon(svgIcon(QStringLiteral(":/info.svg")));
    m_buttons.info->setIconSize(QSize(16, 16));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setGeometry(416, 8, 177, 241);
    m_frequency.page = new QWidget;
    m_frequency.page->setObjectName(QStringLiteral("TabSheet1"));
    m_components.page = new QWidget;
    m_components.page->setObjectName(QStringLiteral("TabSheet2"));
    m_pages->addTab(m_frequency.page, QCoreApplication::translate("MainWindow", "Frekvencia"));
    m_pages->addTab(m_components.page, QCoreApplication::translate("MainWindow", "Alkatrészek"));
    m_pages->setCurrentWidget(m_components.page);
}

void MainWindow::createPages()
{
    QWidget *const frequency = m_frequency.page;
    QWidget *const components = m_components.page;
    const Row<QLabel> labelRows[] = {
        {nullptr, "Label1", frequency, 32, 11, 63, 13, QT_TRANSLATE_NOOP("MainWindow", "R1 (kohm):"), Look::Input},
        {nullptr, "Label2", frequency, 32, 35, 63, 13, QT_TRANSLATE_NOOP("MainWindow", "R2 (kohm):"), Look::Input},
        {nullptr, "Label3", frequency, 32, 59, 63, 13, QT_TRANSLATE_NOOP("MainWindow", "R3 (kohm):"), Look::Input},
        {nullptr, "Label4", frequency, 56, 83, 39, 13, QT_TRANSLATE_NOOP("MainWindow", "C (nF):"), Look::Input},
        sharedCaption("Label5", frequency, 8, 120, 56, translations::kFrequencyCaption),
        {&m_frequency.centreFrequency, "Label6", frequency, 88, 120, 39, 13, "", Look::Result},
        sharedCaption("Label7", frequency, 8, 144, 68, translations::kBandwidthCaption),
        {&m_frequency.bandwidth, "Label10", frequency, 88, 144, 46, 13, "", Look::Result},
        sharedCaption("Label8", frequency, 8, 168, 41, translations::kGainCaption),
        {&m_frequency.gain, "Label11", frequency, 88, 168, 46, 13, "", Look::Result},
        sharedCaption("Label9", frequency, 8, 192, 73, translations::kQualityCaption),
        {&m_frequency.quality, "Label12", frequency, 88, 192, 46, 13, "", Look::Result},
        {nullptr, "Label13", components, 42, 11, 64, 13, QT_TRANSLATE_NOOP("MainWindow", "Alsó f (Hz):"), Look::Input},
        {nullptr, "Label14", components, 36, 35, 70, 13, QT_TRANSLATE_NOOP("MainWindow", "Felső f (Hz):"), Look::Input},
        sharedCaption("Label15", components, 54, 59, 51, translations::kGainCaption, Look::Input),
        {nullptr, "Label16", components, 65, 83, 39, 13, QT_TRANSLATE_NOOP("MainWindow", "C (nF):"), Look::Input},
        sharedCaption("Label21", components, 15, 107, 89, translations::kQualityCaption, Look::Input),
        {nullptr, "Label17", components, 33, 144, 17, 13, QT_TRANSLATE_NOOP("MainWindow", "R1:")},
        {&m_components.r1, "Label18", components, 57, 144, 46, 13, "", Look::Result},
        {nullptr, "Label19", components, 33, 168, 17, 13, QT_TRANSLATE_NOOP("MainWindow", "R2:")},
        {&m_components.r2, "Label22", components, 57, 168, 46, 13, "", Look::Result},
        {nullptr, "Label20", components, 33, 192, 17, 13, QT_TRANSLATE_NOOP("MainWindow", "R3:")},
        {&m_components.r3, "Label23", components, 57, 192, 46, 13, "", Look::Result},
    };
    // In the order of the settings entries.
    const Row<QLineEdit> fieldRows[] = {
        {&m_frequency.r1, "Edit1", frequency, 112, 8, 41, 21, nullptr},
        {&m_frequency.r2, "Edit2", frequency, 112, 32, 41, 21, nullptr},
        {&m_frequency.r3, "Edit3", frequency, 112, 56, 41, 21, nullptr},
        {&m_frequency.capacitance, "Edit4", frequency, 112, 80, 41, 21, nullptr},
        {&m_components.lowerEdge, "Edit5", components, 116, 8, 41, 21, nullptr},
        {&m_components.upperEdge, "Edit6", components, 116, 32, 41, 21, nullptr},
        {&m_components.gain, "Edit7", components, 116, 56, 41, 21, nullptr},
        {&m_components.capacitance, "Edit8", components, 116, 80, 41, 21, nullptr},
        {&m_components.quality, "Edit9", components, 116, 104, 41, 21, nullptr},
    };
    const Row<QFrame> bevelRows[] = {
        {nullptr, "Bevel1", frequency, 4, 104, 161, 9, nullptr},
        {nullptr, "Bevel2", components, 4, 128, 161, 9, nullptr},
    };

    for (const auto &row : labelRows)
        fitLabel(place(row), row.look);
    const settings::Settings defaults;
    for (std::size_t i = 0; i < std::size(fieldRows); ++i) {
        QLineEdit *field = place(fieldRows[i]);
        field->setValidator(new FieldValidator(field));
        // A stored text of any length comes back whole and is saved whole.
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setText(defaults.edits[i]);
    }
    for (const auto &row : bevelRows)
        sunkenLineAlongBottom(place(row));
}

void MainWindow::createConnections()
{
    const FrequencyPage &f = m_frequency;
    const ComponentsPage &c = m_components;
    for (QLineEdit *field : {f.r1, f.r2, f.r3, f.capacitance}) {
        connect(field, &QLineEdit::textChanged, this, [this] { guard([this] { recalculateFrequencyPage(); }); });
        connect(field, &QLineEdit::textEdited, this, [this] { m_beforeTransfer.clear(); });
        field->installEventFilter(this);
    }
    for (QLineEdit *field : {c.lowerEdge, c.upperEdge, c.gain, c.capacitance, c.quality})
        connect(field, &QLineEdit::textChanged, this, [this] { guard([this] { recalculateComponentsPage(); }); });
    for (QLineEdit *field : settingsFields())
        connect(field, &QLineEdit::textChanged, this, &MainWindow::saveSoon);
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::saveSoon);
    // A crash or a killed session loses at most the last second of typing.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(1000);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        try {
            saveFields();
        } catch (const std::exception &) {
            // Closing saves again and reports a failure; here it would only nag.
        }
    });
    // Ctrl+Z anywhere on the Frequency page; its fields pass it on through eventFilter().
    auto *undo = new QShortcut(QKeySequence::Undo, f.page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, &MainWindow::undoTransfer);
    connect(m_buttons.quit, &QPushButton::clicked, this, [this] { close(); });
    connect(m_buttons.info, &QPushButton::clicked, this, [this] { guard([this] { showInfoWindow(); }); });
    connect(m_buttons.graph, &QPushButton::clicked, this, [this] { guard([this] { showResponseWindow(); }); });

    m_response = new ResponseWindowHost(m_settingsPath, this);
    connect(this, &MainWindow::pageRecalculated, m_response, &ResponseWindowHost::recordPage);
    connect(m_pages, &QTabWidget::currentChanged, m_response, [this](int index) {
        m_response->selectPage(index == 1 ? PageValues::Page::Components : PageValues::Page::Frequency);
    });
    connect(m_response, &ResponseWindowHost::frequencyFieldsRequested, this, &MainWindow::typeFrequencyFields);

    QWidget *const order[] = {m_buttons.quit, m_pages,        f.r1,           f.r2,   f.r3,
                              f.capacitance,  c.lowerEdge,    c.upperEdge,    c.gain, c.quality,
                              c.capacitance,  m_buttons.info, m_buttons.graph};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::centreOnDesktop()
{
    const QRect desktop = screen()->virtualGeometry();
    const QSize outer = frameGeometry().size();
    move(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
         desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        // Here the platform window exists, and with it the frame's size.
        centreOnDesktop();
        // After the window has been shown, so that a fault's box has a window behind it.
        QMetaObject::invokeMethod(
            this, [this] { guard([this] { loadSettingsAndCalculate(); }); }, Qt::QueuedConnection);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->setAccepted(guard([this] { saveSettings(); }));
}

void MainWindow::loadSettingsAndCalculate()
{
    loadSettings();
    m_settingsLoaded = true;
    guard([this] { recalculateFrequencyPage(); });
    guard([this] { recalculateComponentsPage(); });
    m_response->selectPage(m_pages->currentIndex() == 1 ? PageValues::Page::Components : PageValues::Page::Frequency);
    m_response->restore();
    emit settingsLoaded();
}

void MainWindow::recalculateFrequencyPage()
{
    const FrequencyPage &f = m_frequency;
    const auto texts = fieldTexts(std::array{f.r1, f.r2, f.r3, f.capacitance});
    const PageOutcome outcome = calculateFrequencyPage(views(texts));
    emit pageRecalculated(frequencyPageValues(views(texts), outcome));
    showOutcome(outcome, std::array{f.centreFrequency, f.bandwidth, f.gain, f.quality});
}

void MainWindow::recalculateComponentsPage()
{
    const ComponentsPage &c = m_components;
    const auto texts = fieldTexts(std::array{c.lowerEdge, c.upperEdge, c.gain, c.capacitance, c.quality});
    const PageOutcome outcome = calculateComponentsPage(views(texts));
    emit pageRecalculated(componentsPageValues(views(texts), outcome));
    showOutcome(outcome, std::array{c.r3, c.r1, c.r2});
}

void MainWindow::showInfoWindow()
{
    if (!m_infoWindow)
        m_infoWindow = new InfoWindow(this);
    m_infoWindow->exec();
    m_buttons.info->setFocus();
}

void MainWindow::showResponseWindow()
{
    m_response->show();
}

// The response window's standard parts, typed into the Frequency page for its
// exact analysis; Ctrl+Z there brings back what the fields held.
void MainWindow::typeFrequencyFields(const QStringList &texts)
{
    const FrequencyPage &f = m_frequency;
    const std::array fields{f.r1, f.r2, f.r3, f.capacitance};
    QStringList before;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        before << fields[i]->text();
        fields[i]->setText(texts.value(qsizetype(i)));
    }
    m_beforeTransfer = before;
    m_pages->setCurrentWidget(f.page);
}

void MainWindow::undoTransfer()
{
    if (m_beforeTransfer.isEmpty())
        return;
    const QStringList before = std::exchange(m_beforeTransfer, {});
    const FrequencyPage &f = m_frequency;
    const std::array fields{f.r1, f.r2, f.r3, f.capacitance};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->setText(before.value(qsizetype(i)));
}

// A field's own undo knows nothing of "Átvisz", which replaced its text whole.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool undoKey = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
                         && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo);
    if (undoKey && !m_beforeTransfer.isEmpty()) {
        if (event->type() == QEvent::KeyPress)
            undoTransfer();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::saveSoon()
{
    if (m_settingsLoaded)
        m_saveTimer.start();
}

void MainWindow::loadSettings()
{
    const settings::Settings stored = settings::load(m_settingsPath);
    const auto fields = settingsFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QSignalBlocker noRecalculation(fields[i]);
        fields[i]->setText(stored.edits[i]);
    }
    // A page index the window does not have shows the Frequency page.
    m_pages->setCurrentIndex(stored.tab == 1 ? 1 : 0);
}

std::array<QLineEdit *, 9> MainWindow::settingsFields() const
{
    const FrequencyPage &f = m_frequency;
    const ComponentsPage &c = m_components;
    return {f.r1, f.r2, f.r3, f.capacitance, c.lowerEdge, c.upperEdge, c.gain, c.capacitance, c.quality};
}

void MainWindow::saveFields()
{
    settings::Settings current;
    const auto fields = settingsFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        current.edits[i] = fields[i]->text();
    current.tab = m_pages->currentIndex();
    settings::save(m_settingsPath, current);
}

void MainWindow::saveSettings()
{
    m_saveTimer.stop();
    saveFields();
    m_response->saveSettings();
}

}  // namespace zentavo::ui
