#include "tests/response/response_fixture.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

void ResponseFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    QObject::connect(&m_watcher, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            m_unexpected << modal->windowTitle() + QStringLiteral(": ") + modal->property("text").toString();
            modal->close();
        }
    });
    m_watcher.start(20);
}

void ResponseFixture::TearDown()
{
    m_watcher.stop();
    for (const QString &modal : m_unexpected)
        ADD_FAILURE() << "unexpected modal window: " << modal.toStdString();
}

void ResponseFixture::writeSettingsFile(const QByteArray &content) const
{
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray ResponseFixture::readFile(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

zentavo::ui::PageValues frequencyPage(double r1, double r2, double r3, double c)
{
    return {zentavo::ui::PageValues::Page::Frequency, {r1, r2, r3, c, 0}, false, {}};
}

zentavo::ui::PageValues componentsPage(double fl, double fh, double gain, double c, double q)
{
    return {zentavo::ui::PageValues::Page::Components, {fl, fh, gain, c, q}, false, {}};
}
