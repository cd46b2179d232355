// A figure can be selected and copied with the mouse: its label becomes
// selectable when the pointer comes onto it, and stays so while it holds a
// selection; the grid's other figures stay plain labels.
#include "tests/response/response_fixture.h"
#include "ui/response/figures_panel.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTest>

namespace figure_label_test {

class FigureLabelTest : public ResponseFixture {
protected:
    QLabel *figure(const char *name)
    {
        auto *grid = child<zentavo::response::FiguresPanel>("FigureGrid");
        return grid ? grid->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    }
    static bool selectable(const QLabel *label)
    {
        return label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
    }
    static void enter(QLabel *label)
    {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(label, &event);
    }
    static void leave(QLabel *label)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(label, &event);
    }
};

TEST_F(FigureLabelTest, SelectableWhilePointedAtPlainOtherwise)
{
    open(frequencyPage(10, 10, 20, 10));
    QLabel *f0 = figure("f0/1");
    QLabel *b = figure("b/1");
    ASSERT_TRUE(f0 && b);
    EXPECT_FALSE(selectable(f0));
    enter(f0);
    EXPECT_TRUE(selectable(f0));
    EXPECT_FALSE(selectable(b)) << "only the figure pointed at";
    leave(f0);
    EXPECT_FALSE(selectable(f0));
}

TEST_F(FigureLabelTest, ASelectionMadeOutlastsThePointerLeaving)
{
    open(frequencyPage(10, 10, 20, 10));
    QLabel *f0 = figure("f0/1");
    ASSERT_TRUE(f0);
    ASSERT_FALSE(f0->text().isEmpty());
    enter(f0);
    f0->setSelection(0, int(f0->text().size()));
    ASSERT_EQ(f0->selectedText(), f0->text());
    leave(f0);
    EXPECT_TRUE(selectable(f0));
    EXPECT_EQ(f0->selectedText(), f0->text());
}

}  // namespace figure_label_test
