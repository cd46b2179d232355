// The cascade in the window opened from the main window through its module:
// "Átvisz" with a stage selected types that stage into the Frequency page.
#include "calc/numtext.h"
#include "circuit/filter.h"
#include "circuit/units.h"
#include "tests/response/response_fixture.h"
#include "ui/main_window.h"
#include "ui/response/figures.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using zentavo::ui::MainWindow;

using zentavo::test::readFile;

QString siTextOf(double value, const char *unit)
{
    return QString::fromStdString(zentavo::circuit::siText(value, unit));
}

namespace cascade_main_window_test {

class CascadeMainWindow : public ResponseFixture {
protected:
    void start()
    {
        m_main = std::make_unique<MainWindow>(settingsPath());
        QSignalSpy loaded(m_main.get(), &MainWindow::settingsLoaded);
        m_main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    }
    void TearDown() override
    {
        m_main.reset();
        ResponseFixture::TearDown();
    }
    template <class Widget = QWidget>
    Widget *child(QObject *parent, const QString &name) const
    {
        auto *widget = parent->findChild<Widget *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit *field(int number) const { return child<QLineEdit>(m_main.get(), QStringLiteral("Edit%1").arg(number)); }
    // Opened through the module, its classes are the module's copy: reach it by name.
    QWidget *responseWidget() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("ResponseWindow"))
                return widget;
        }
        return nullptr;
    }

    std::unique_ptr<MainWindow> m_main;
};

struct TransferCase {
    const char *name;
    std::array<const char *, 5> components;  // Edit5..Edit9
    int stages;
    const char *shape;
    int row;
};

const TransferCase kTransferCases[] = {
    {"butterworth_2_second_stage", {"9000", "11000", "1", "10", "10"}, 2, "Butterworth", 1},
    {"csebisev_3_first_stage", {"9000", "11000", "-2", "4.7", "3"}, 3, "Csebisev", 0},
    {"bessel_5_last_stage", {"800", "1250", "1", "100", "10"}, 5, "Bessel", 4},
};

class CascadeTransfer : public CascadeMainWindow, public testing::WithParamInterface<TransferCase> {};

TEST_P(CascadeTransfer, FillsTheFrequencyPageWithTheSelectedStage)
{
    const TransferCase &c = GetParam();
    start();
    child<QTabWidget>(m_main.get(), QStringLiteral("PageControl1"))->setCurrentIndex(1);
    for (int i = 0; i < 5; ++i)
        field(5 + i)->setText(QLatin1String(c.components[std::size_t(i)]));
    QTest::mouseClick(child<QPushButton>(m_main.get(), QStringLiteral("GraphButton")), Qt::LeftButton);
    QWidget *window = responseWidget();
    ASSERT_NE(window, nullptr);
    child<QSpinBox>(window, QStringLiteral("Stages"))->setValue(c.stages);
    child<QComboBox>(window, QStringLiteral("Shape"))->setCurrentText(QLatin1String(c.shape));
    auto *status = child<QLabel>(window, QStringLiteral("CascadeStatus"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith(QStringLiteral("Együtt választott")); }, 60000))
        << status->text().toStdString();

    auto *table = child<QTableWidget>(window, QStringLiteral("CascadeStages"));
    ASSERT_EQ(table->rowCount(), c.stages);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(c.row, 0)).center());
    // The standard parts' columns follow f0, Q and gain.
    const QStringList standard{table->item(c.row, 3)->text(), table->item(c.row, 4)->text(),
                               table->item(c.row, 5)->text()};
    const QString stageF0 = table->item(c.row, 0)->text();
    auto *transfer = child<QPushButton>(window, QStringLiteral("Transfer"));
    ASSERT_TRUE(transfer->isEnabled());
    QTest::mouseClick(transfer, Qt::LeftButton);

    EXPECT_EQ(child<QTabWidget>(m_main.get(), QStringLiteral("PageControl1"))->currentIndex(), 0);
    const double r1 = field(1)->text().toDouble(), r2 = field(2)->text().toDouble(), r3 = field(3)->text().toDouble();
    const auto ohm = [](double kohm) { return QString::fromStdString(zentavo::circuit::siText(kohm * 1e3, "ohm")); };
    EXPECT_EQ((QStringList{ohm(r1), ohm(r2), ohm(r3)}), standard);
    EXPECT_EQ(field(4)->text(), QLatin1String(c.components[3]));
    // The page's own analysis of that stage: near the stage's design frequency.
    const zentavo::circuit::Figures built =
        zentavo::circuit::idealFigures(zentavo::circuit::partsFromPageUnits(r1, r2, r3, field(4)->text().toDouble()));
    EXPECT_EQ(child<QLabel>(m_main.get(), QStringLiteral("Label6"))->text(),
              QString::fromStdString(zentavo::formatWithPrefix(built.f0)) + "Hz");
    EXPECT_EQ(child<QLabel>(m_main.get(), QStringLiteral("Label12"))->text(),
              QString::fromStdString(zentavo::formatFixed(built.q, 0, 3)));
    const double designF0 = stageF0.section(u' ', 0, 0).toDouble() * (stageF0.endsWith(" kHz") ? 1e3 : 1);
    EXPECT_NEAR(built.f0, designF0, 0.05 * designF0) << stageF0.toStdString();
    // And the window follows the Frequency page: the single stage's figures.
    EXPECT_FALSE(child<QWidget>(window, QStringLiteral("CascadeDetails"))->isVisible());
    EXPECT_EQ(child<QLabel>(window, QStringLiteral("r1/1"))->text(), siTextOf(r1 * 1e3, "ohm"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeTransfer, testing::ValuesIn(kTransferCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace cascade_main_window_test
