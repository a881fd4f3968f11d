// The magnify tool chosen with the main window's button, clicked in a 2D view of a new map.
#include "core/common/Vector.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QTest>
#include <QToolButton>

namespace
{
class MagnifyToolTest : public MainWindowFixture
{
protected:
    // The game is added before the new map is made, and the tool button is clicked only once that
    // map's window exists.
    MagnifyToolTest()
    {
        AddGame("Half-Life");
        document = window->miCreateNewClick();
        QTest::mouseClick(window->findChild<QToolButton*>("btMagnifyTool"), Qt::LeftButton);
    }

    // The XY view's world point under the cursor, on its two screen axes.
    Vector PointUnderCursor() const
    {
        float x, y;
        // ScriptedCursor's position is read back as client coordinates, which ScreenToWorld then
        // turns into a world point in place.
        View().CursorClientPos(x, y);
        Vector point(x, y, 0);
        View().ScreenToWorld(point);
        return point;
    }
    QTE_Viewport& View() const { return *document->m_pViewports[1]; }
    // The cursor over that point of the XY view's panel.
    void MoveTo(const QPoint& pixel)
    {
        TGLPanel* panel = document->m_pPanels[1];
        // The scripted cursor holds global screen coordinates with its widget, so the pixel is
        // mapped to screen space before it is stored.
        const QPoint screen = panel->mapToGlobal(pixel);
        cursor.x = screen.x();
        cursor.y = screen.y();
        cursor.widget = panel;
    }

    ScriptedQuestions prompts;
    ScriptedCursor cursor;
    TQteDocumentWindow* document = nullptr;
};
} // namespace

TEST_F(MagnifyToolTest, ClicksZoomTheViewUnderTheCursorAroundThePointThere)
{
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->ActiveToolId(), 3);
    // In these rows a left click adds 1 (1 to 2, 0.25 to 1.25), a right click takes 1 (3 to 2) but
    // takes 0.5 down to 0.0125, and a middle click sets 1.
    const struct
    {
        Qt::MouseButton button;
        float before;
        float after;
    } clicks[] = {
        {Qt::LeftButton, 1.0f, 2.0f},     {Qt::LeftButton, 0.25f, 1.25f}, {Qt::RightButton, 3.0f, 2.0f},
        {Qt::RightButton, 0.5f, 0.0125f}, {Qt::MiddleButton, 7.5f, 1.0f}, {Qt::MiddleButton, 0.0125f, 1.0f},
    };
    // The pixel is off the panel's centre, so a zoom that held the view's centre still would move
    // the point under it and fail the checks.
    const QPoint pixel(document->m_pPanels[1]->width() / 3, document->m_pPanels[1]->height() / 4);
    for (const auto& click : clicks)
    {
        // Each row sets its own starting zoom, so no row depends on the one before it.
        View().m_fZoom = click.before;
        MoveTo(pixel);
        const Vector before = PointUnderCursor();
        QTest::mouseClick(document->m_pPanels[1], click.button, {}, pixel);
        EXPECT_FLOAT_EQ(View().m_fZoom, click.after) << click.button << " at " << click.before;
        const Vector after = PointUnderCursor();
        EXPECT_NEAR(after.x, before.x, 0.01f) << click.button << " at " << click.before;
        EXPECT_NEAR(after.y, before.y, 0.01f) << click.button << " at " << click.before;
    }
}

TEST_F(MagnifyToolTest, TheToolNeverReportsAClickHandled)
{
    QTE_Tool* magnify = document->m_pActiveTool;
    ASSERT_NE(magnify, nullptr);
    // The tool gets the XY view before its handlers are called directly, without any click.
    magnify->SetViewport(&View());
    for (int button : {0, 1, 2})
    {
        EXPECT_FALSE(magnify->OnMouseDown(button, false)) << button;
        EXPECT_FALSE(magnify->OnMouseUp(button)) << button;
    }
    EXPECT_FALSE(magnify->OnKeyDown('A'));
    EXPECT_FALSE(magnify->OnKeyUp('A'));
}
