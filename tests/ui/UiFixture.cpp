#include "UiFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

void UiFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    QObject::connect(&watcher_, &QTimer::timeout, [this] { answerModal(); });
    watcher_.start(10);
}

void UiFixture::TearDown()
{
    window_.reset();
    watcher_.stop();
    for (const ShownBox &box : boxes_)
        ADD_FAILURE() << "error box not looked at: " << box.text.toStdString();
    for (const QString &title : unexpected_)
        ADD_FAILURE() << "unexpected modal window: " << title.toStdString();
}

void UiFixture::writeSettingsFile(const QByteArray &content) const
{
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

zentavo::ui::MainWindow &UiFixture::start()
{
    window_ = std::make_unique<zentavo::ui::MainWindow>(settingsPath());
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QCoreApplication::processEvents();
    // A window manager gives the focus back after an error box; offscreen, we do.
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
}

std::vector<ShownBox> UiFixture::takeBoxes()
{
    return std::exchange(boxes_, {});
}

void UiFixture::answerModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        boxes_.push_back({box->windowTitle(), box->text(), box->icon()});
        box->button(QMessageBox::Ok)->click();
        return;
    }
    // A handler drives its window through nested event loops: leave it alone.
    if (!modal || answering_)
        return;
    answering_ = true;
    if (modalHandler_) {
        std::exchange(modalHandler_, {})(modal);
    } else {
        unexpected_.push_back(modal->windowTitle());
        modal->close();
    }
    answering_ = false;
}

std::vector<QString> texts(const std::vector<QLabel *> &labels)
{
    std::vector<QString> result;
    for (const QLabel *label : labels)
        result.push_back(label->text());
    return result;
}
