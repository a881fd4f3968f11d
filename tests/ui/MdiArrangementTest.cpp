// The "Окна" menu's arrangements of the document windows.
#include "ui/MdiArrangement.h"

#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <vector>

namespace
{
class WindowArrangement : public MainWindowFixture
{
protected:
    // Three new maps give three sub-windows. processEvents lets pending events settle before any
    // test reads their geometry.
    WindowArrangement()
    {
        AddGame("Half-Life");
        for (int i = 0; i < 3; ++i)
            window->miCreateNewClick();
        QCoreApplication::processEvents();
    }

    std::vector<QMdiSubWindow*> Children() const
    {
        // Creation order keeps the indices fixed however activation or arrangement restacks the
        // windows.
        const QList<QMdiSubWindow*> list = window->m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
        return std::vector<QMdiSubWindow*>(list.begin(), list.end());
    }
    // The viewport's rect is the space the arrangements fill, in the sub-windows' coordinates.
    QRect Area() const { return window->m_pMdiArea->viewport()->rect(); }

    ScriptedQuestions prompts;
};
} // namespace

// 61 rows split in three give 20, 20 and 21 rows, with the remainder going to the last row. 100
// columns give 33, 33 and 34. Minimised windows line up from the bottom-left: two of width 40 fill
// 80 of 100, so the third starts a row above at 51 − 12 = 39.
TEST(MdiArrangementPlaces, RowsColumnsAndMinimisedLines)
{
    const QRect area(0, 0, 100, 61);
    EXPECT_EQ(QTE_TileRows(area, 3),
              (std::vector<QRect>{QRect(0, 0, 100, 20), QRect(0, 20, 100, 20), QRect(0, 40, 100, 21)}));
    EXPECT_EQ(QTE_TileColumns(area, 3),
              (std::vector<QRect>{QRect(0, 0, 33, 61), QRect(33, 0, 33, 61), QRect(66, 0, 34, 61)}));
    EXPECT_TRUE(QTE_TileRows(area, 0).empty());
    // A full row starts the next above it.
    EXPECT_EQ(QTE_LineUpMinimised(area, {QSize(40, 10), QSize(40, 10), QSize(40, 12)}),
              (std::vector<QRect>{QRect(0, 51, 40, 10), QRect(40, 51, 40, 10), QRect(0, 39, 40, 12)}));
}

// Each window is the area less (n−1) steps: 400−40 = 360 and 300−40 = 260. With nine windows the
// eighth sits at 140 with height 160; another step would leave 140, below half of 300, so the
// ninth returns to 0.
TEST(MdiArrangementPlaces, CascadeStepsWindowsOfOneSizeThatNeverShrinkBelowHalfTheArea)
{
    const QRect area(0, 0, 400, 300);
    EXPECT_EQ(QTE_Cascade(area, 3, 20),
              (std::vector<QRect>{QRect(0, 0, 360, 260), QRect(20, 20, 360, 260), QRect(40, 40, 360, 260)}));
    // Half of 300 holds seven steps of 20 and the window after them: the ninth starts over.
    const std::vector<QRect> many = QTE_Cascade(area, 9, 20);
    EXPECT_EQ(many[7], QRect(140, 140, 260, 160));
    EXPECT_EQ(many[8], QRect(0, 0, 260, 160));
    EXPECT_TRUE(QTE_Cascade(area, 0, 20).empty());
}

TEST_F(WindowArrangement, CascadeKeepsTheWindowsLargeAndTheFrontOneInFront)
{
    const std::vector<QMdiSubWindow*> children = Children();
    ASSERT_EQ(children.size(), 3u);
    // The middle window is made active so the test can see whether cascading keeps the front one
    // last in the stacking order.
    window->m_pMdiArea->setActiveSubWindow(children[1]);
    const QRect area = Area();

    Item("miWindowCascade")->trigger();
    const QList<QMdiSubWindow*> stacking = window->m_pMdiArea->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stacking.back(), children[1]);
    for (int i = 0; i < stacking.size(); ++i)
    {
        const QRect place = stacking[i]->geometry();
        EXPECT_GE(place.width(), area.width() / 2) << i;
        EXPECT_GE(place.height(), area.height() / 2) << i;
        EXPECT_TRUE(area.contains(place)) << i;
        if (i > 0)
            EXPECT_GT(place.top(), stacking[i - 1]->geometry().top()) << i;
    }
}

TEST_F(WindowArrangement, HorizontalGivesRowsVerticalGivesColumns)
{
    const std::vector<QMdiSubWindow*> children = Children();
    ASSERT_EQ(children.size(), 3u);
    const QRect area = Area();

    Item("miWindowTileHorizontal")->trigger();
    for (size_t i = 0; i < children.size(); ++i)
    {
        const QRect place = children[i]->geometry();
        EXPECT_EQ(place.left(), area.left()) << i;
        EXPECT_EQ(place.width(), area.width()) << i;
        // QRect's bottom() is top + height − 1, so adjacent rows touch when each top equals the
        // previous bottom + 1.
        EXPECT_EQ(place.top(), i == 0 ? area.top() : children[i - 1]->geometry().bottom() + 1) << i;
    }
    EXPECT_EQ(children.back()->geometry().bottom(), area.bottom());

    Item("miWindowTileVertical")->trigger();
    for (size_t i = 0; i < children.size(); ++i)
    {
        const QRect place = children[i]->geometry();
        EXPECT_EQ(place.top(), area.top()) << i;
        EXPECT_EQ(place.height(), area.height()) << i;
        EXPECT_EQ(place.left(), i == 0 ? area.left() : children[i - 1]->geometry().right() + 1) << i;
    }
    EXPECT_EQ(children.back()->geometry().right(), area.right());
}

TEST_F(WindowArrangement, ArrangeLeavesTheWindowsThatAreNotMinimisedWhereTheyAre)
{
    const std::vector<QMdiSubWindow*> children = Children();
    ASSERT_EQ(children.size(), 3u);
    // None of these windows is minimised, so "Упорядочить" must leave each at the place it was
    // given.
    const QRect places[3] = {QRect(30, 40, 300, 200), QRect(200, 10, 250, 180), QRect(10, 300, 200, 150)};
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->setGeometry(places[i]);
    Item("miWindowArrange")->trigger();
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->geometry(), places[i]) << i;
}
