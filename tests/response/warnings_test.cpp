// The response window's main paths print nothing: every Qt warning on the way
// is a fault (a negative minimum size, a series without axes...).
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "ui/response/number_box.h"
#include "ui/response/plot.h"
#include "ui/response/window.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTest>

#include <mutex>

namespace warnings_test {

using zentavo::response::Window;

std::mutex g_lock;
QStringList g_messages;

void record(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const std::scoped_lock lock(g_lock);
    g_messages << message;
}

class QuietWindow : public ResponseFixture {
protected:
    void SetUp() override
    {
        ResponseFixture::SetUp();
        g_messages.clear();
        m_previous = qInstallMessageHandler(record);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        ResponseFixture::TearDown();
    }
    QtMessageHandler m_previous = nullptr;
};

TEST_F(QuietWindow, NoWarningOnStartOrInUse)
{
    zentavo::settings::ResponseSettings start;
    start.cascade = {1, QStringLiteral("chebyshev"), 0.5};
    zentavo::settings::saveResponseSettings(settingsPath(), start);
    Window &window = open(frequencyPage(75, 2.49, 150, 330));
    window.showPage(componentsPage(950, 1050, -2, 100, 10));
    auto *kind = child<QComboBox>("PlotKind");
    for (int i = 0; i < kind->count(); ++i)
        kind->setCurrentIndex(i);
    kind->setCurrentIndex(0);
    child<QTabWidget>("SideTabs")->setCurrentIndex(1);
    child<zentavo::response::CountBox>("Stages")->setValue(4);
    ASSERT_TRUE(waitForAnalysis(window));
    for (const QSize size : {QSize(1280, 760), window.minimumSize(), QSize(2400, 1400)}) {
        window.resize(size);
        ASSERT_TRUE(waitForLayout(window)) << size.width() << "x" << size.height();
    }
    auto *plot = window.findChild<zentavo::response::ResponsePlot *>(QStringLiteral("ResponsePlot"));
    for (int i = 0; i < kind->count(); ++i)
        kind->setCurrentIndex(i);
    plot->zoomBy(0.5);
    child<zentavo::response::CountBox>("Stages")->setValue(1);
    auto *gbw = child<zentavo::response::NumberBox>("Gbw");
    gbw->setFocus();
    gbw->selectAll();
    QTest::keyClicks(gbw, QStringLiteral("1e400"));
    QTest::keyClick(gbw, Qt::Key_Return);
    EXPECT_EQ(window.savePng(filePath("a.png")), QString());
    EXPECT_EQ(window.saveSvg(filePath("a.svg")), QString());
    window.close();
    EXPECT_EQ(g_messages, QStringList());
}

}  // namespace warnings_test
