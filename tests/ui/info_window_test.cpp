// The information window: modal, its texts and links, the click rules, how it
// closes, and that the main window is as it was afterwards.
#include "tests/support/window_fixture.h"
#include "ui/info_window.h"
#include "ui/maker.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// Stands in for the desktop: records what the window asks it to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const char *scheme : {"mailto", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char *scheme : {"mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    std::vector<QString> urls;

public slots:
    void open(const QUrl &url)
    {
        urls.push_back(url.toString());
        cursorWasBusy =
            QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }

public:
    bool cursorWasBusy = false;
};

class InfoWindow : public zentavo::test::MainWindowFixture {
protected:
    QPushButton *infoButton() const { return m_window->findChild<QPushButton *>(QStringLiteral("BitBtn1")); }

    // Clicks "Info" and runs `inside` while the information window is up; the
    // window must be closed by then.
    void withInfoWindow(const std::function<void(zentavo::ui::InfoWindow &)> &inside)
    {
        bool ran = false;
        onNextModal([&](QWidget *modal) {
            ran = true;
            auto *window = qobject_cast<zentavo::ui::InfoWindow *>(modal);
            ASSERT_NE(window, nullptr) << modal->metaObject()->className();
            inside(*window);
            if (window->isVisible()) {
                ADD_FAILURE() << "the information window stayed open";
                window->reject();
            }
        });
        QTest::mouseClick(infoButton(), Qt::LeftButton);
        EXPECT_TRUE(ran) << "no modal window appeared";
    }

    static QString mailUrl()
    {
        return QStringLiteral("mailto:%1?subject=Zentavo&body=").arg(QLatin1String(zentavo::maker::email));
    }

    UrlCatcher m_desktop;
};

// The texts the window itself shows, not those of windows it owns.
std::vector<QString> allTexts(const QWidget &window)
{
    std::vector<QString> result;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->window() == &window)
            result.push_back(label->text());
    for (const QLineEdit *field : window.findChildren<QLineEdit *>())
        if (field->window() == &window)
            result.push_back(field->text());
    return result;
}

TEST_F(InfoWindow, OpensModallyAndLeavesEverythingAsItWas)
{
    start();
    const std::vector<QString> before = allTexts(*m_window);
    // Were the file read again, Edit1 would change.
    writeSettingsFile("[Edit]\r\nEdit1=99\r\n");

    withInfoWindow([&](zentavo::ui::InfoWindow &info) {
        EXPECT_TRUE(info.isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &info);
        // A click on "Vége" goes nowhere while the window is up.
        const QWidget *vege = m_window->findChild<QWidget *>(QStringLiteral("Button1"));
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          vege->mapTo(m_window.get(), vege->rect().center()));
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(info.isVisible());
        EXPECT_EQ(info.windowTitle(), QStringLiteral("Program információ"));
        EXPECT_TRUE(info.windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(info.size(), QSize(259, 176));
        EXPECT_EQ(info.minimumSize(), info.maximumSize());
        EXPECT_EQ(info.pos(), QPoint(474, 194));
        EXPECT_EQ(info.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Zentavo méretezés"));
        EXPECT_EQ(info.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Free verzió"));
        EXPECT_EQ(info.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("V 1.0"));
        EXPECT_EQ(info.findChild<QLabel *>(QStringLiteral("Label9"))->toolTip(), QStringLiteral("Email küldése"));
        EXPECT_EQ(info.findChild<QWidget *>(QStringLiteral("Image2"))->toolTip(), QStringLiteral("Weboldal"));
        for (const QLabel *label : info.findChildren<QLabel *>())
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();

        auto *ok = info.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
        EXPECT_FALSE(ok->icon().isNull());
        EXPECT_TRUE(ok->hasFocus()) << "only OK takes the focus";
        QTest::keyClick(ok, Qt::Key_Escape);
        EXPECT_TRUE(info.isVisible()) << "Esc does nothing";
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_FALSE(info.isVisible());
        EXPECT_EQ(info.result(), QDialog::Rejected);
    });
    EXPECT_EQ(m_window->focusWidget(), infoButton()) << "focus back on Info";
    EXPECT_EQ(allTexts(*m_window), before);

    withInfoWindow([](zentavo::ui::InfoWindow &info) {
        QTest::keyClick(info.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::Key_Space);
    });
    withInfoWindow([](zentavo::ui::InfoWindow &info) {
        QTest::keyClick(info.windowHandle(), Qt::Key_O, Qt::AltModifier);
        // A mnemonic clicks after a short flash of the button.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !info.isVisible(); }, 10000)) << "Alt+O";
    });
    withInfoWindow([](zentavo::ui::InfoWindow &info) { info.close(); });  // the title bar's close button
    EXPECT_EQ(allTexts(*m_window), before);
    EXPECT_TRUE(m_desktop.urls.empty());
}

TEST(InfoWindowPlace, TheStoredPlaceMovesOnlyAsFarAsTheScreenNeeds)
{
    const QSize size(259, 176);  // 263 x 206 with a frame
    const struct {
        QRect available;
        QPoint expected;
    } cases[] = {
        {{0, 0, 1366, 768}, {474, 194}},
        {{0, 0, 683, 384}, {420, 178}},      // 1366 x 768 at scale 2
        {{1366, 0, 683, 384}, {1786, 178}},  // a second monitor to the right
        {{0, 0, 200, 100}, {0, 0}},          // smaller than the window: its corner in sight
    };
    for (const auto &c : cases)
        EXPECT_EQ(zentavo::ui::keptOnScreen(c.available.topLeft() + QPoint(474, 194), size, c.available), c.expected)
            << c.available.width() << "x" << c.available.height();
}

TEST_F(InfoWindow, LinksFollowTheClickRules)
{
    start();
    withInfoWindow([&](zentavo::ui::InfoWindow &info) {
        auto *mail = info.findChild<QLabel *>(QStringLiteral("Label9"));
        auto *logo = info.findChild<QWidget *>(QStringLiteral("Image2"));

        QTest::mouseClick(mail, Qt::LeftButton);
        EXPECT_EQ(m_desktop.urls, std::vector<QString>{mailUrl()});

        QTest::mousePress(mail, Qt::LeftButton);
        QTest::mouseRelease(mail, Qt::LeftButton, {}, QPoint(-5, -5));
        QTest::mouseClick(mail, Qt::RightButton);
        EXPECT_EQ(m_desktop.urls.size(), 1u) << "released elsewhere, or not the left button";

        // Through the window, so that Qt itself turns the second press into a double click.
        QTest::mouseDClick(info.windowHandle(), Qt::LeftButton, {}, mail->mapTo(&info, mail->rect().center()));
        EXPECT_EQ(m_desktop.urls.size(), 2u) << "a double click opens once";

        QTest::mouseClick(logo, Qt::LeftButton);
        ASSERT_EQ(m_desktop.urls.size(), 3u);
        EXPECT_EQ(m_desktop.urls[2], QLatin1String(zentavo::maker::webPage));
        EXPECT_TRUE(m_desktop.cursorWasBusy);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back";
        EXPECT_TRUE(info.isVisible()) << "the links leave the window open";
        info.reject();
    });
}

}  // namespace

#include "info_window_test.moc"
