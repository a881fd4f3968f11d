// Keys as a user presses them over the document window's views, and the choice of tools.
#include "core/ConsoleOutput.h"
#include "core/Cursor.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "tests/views_panel/InputWindow.h"

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
using DocumentWindowKeys = InputWindowTest;

TEST_F(DocumentWindowKeys, OverNoViewportOnlyTheKeyStateChanges)
{
    View(0).m_iViewMode = 0;
    cursor.widget = nullptr;
    Press(Qt::Key_W);
    EXPECT_TRUE(window.IsKeyDown('W'));
    EXPECT_EQ(View(0).m_Camera.GetForwardSpeed(), 0.0f);
    Press(Qt::Key_Tab);
    EXPECT_EQ(View(0).m_iViewMode, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(history->keys.empty());
    EXPECT_TRUE(host.calls.empty());
    Release(Qt::Key_W);
    EXPECT_FALSE(window.IsKeyDown('W'));
}

TEST_F(DocumentWindowKeys, TabCyclesTheProjectionOfTheViewUnderTheCursor)
{
    for (int expected : {1, 2, 3, 0, 1})
    {
        // The document's redraw counters are set to 0 on each pass, so the check below shows that
        // one Tab asked view 1 for exactly one redraw even though its mode is untouched.
        window.m_pDocument->SetViewportsRedraw(0);
        // Starting from mode 0, five presses give 1, 2, 3, then wrap to 0 and reach 1 again.
        Click(Qt::Key_Tab, 0);
        EXPECT_EQ(View(0).m_iViewMode, expected);
        EXPECT_EQ(View(1).m_iRedrawCounter, 1);
    }
    // View 1 keeps mode 1, so Tab changed only the view under the cursor.
    EXPECT_EQ(View(1).m_iViewMode, 1);
    EXPECT_EQ(host.calls.front(), "focus sink");
}

TEST_F(DocumentWindowKeys, CapsLockCyclesTheRenderTypeWithTheCaption)
{
    // The textured caption is recorded first so it can be compared after the wrap.
    View(1).m_iRenderType = 1;
    View(1).UpdateCaption();
    const std::string textured = View(1).m_szCaption;
    // Type 7 is the last, so the next CapsLock must wrap back to 1 and rebuild the caption.
    View(1).m_iRenderType = 7;
    View(1).UpdateCaption();
    Click(Qt::Key_CapsLock, 1);
    EXPECT_EQ(View(1).m_iRenderType, 1);
    EXPECT_EQ(std::string(View(1).m_szCaption), textured);
    Click(Qt::Key_CapsLock, 1);
    EXPECT_EQ(View(1).m_iRenderType, 2);
}

TEST_F(DocumentWindowKeys, ThreeDNavigationTogglesOverTheThreeDViewOnly)
{
    // Over panel 1, a 2D view, Z leaves camera mode off and the cursor free.
    Click(Qt::Key_Z, 1);
    EXPECT_FALSE(window.m_bCameraMode);
    EXPECT_FALSE(View(1).m_bCursorCaptured);

    Click(Qt::Key_Z, 0);
    EXPECT_TRUE(window.m_bCameraMode);
    EXPECT_TRUE(View(0).m_bCursorCaptured);
    // Entering camera mode puts the cursor at the centre of panel 0, in global coordinates.
    const QPoint centre = Panel(0).mapToGlobal(Centre(0));
    EXPECT_EQ(QPoint(cursor.x, cursor.y), centre);
    // Camera mode keeps keys from the tool.
    Click(Qt::Key_X, 0);
    EXPECT_TRUE(log.empty());

    // A second Z leaves camera mode, releases the capture and shows the cursor again.
    Click(Qt::Key_Z, 0);
    EXPECT_FALSE(window.m_bCameraMode);
    EXPECT_FALSE(View(0).m_bCursorCaptured);
    EXPECT_TRUE(cursor.Visible());
}

TEST_F(DocumentWindowKeys, MovementKeysDriveTheCameraWhileHeld)
{
    // The cursor over the 3D view routes W to its camera; release brings the forward speed back to
    // 0.
    PutCursor(0, 250, 250);
    Press(Qt::Key_W);
    EXPECT_GT(View(0).m_Camera.GetForwardSpeed(), 0.0f);
    Release(Qt::Key_W);
    EXPECT_EQ(View(0).m_Camera.GetForwardSpeed(), 0.0f);
}

TEST_F(DocumentWindowKeys, WithTheConsoleOpenOnlyTheConsoleKeyActs)
{
    // An open console keeps W from the camera, the tool and the texture history alike.
    host.console = true;
    PutCursor(0, 250, 250);
    Press(Qt::Key_W);
    EXPECT_EQ(View(0).m_Camera.GetForwardSpeed(), 0.0f);
    Release(Qt::Key_W);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(history->keys.empty());

    // The backquote closes the console and reaches the host as one "console" call.
    Click(Qt::Key_QuoteLeft, 0);
    EXPECT_FALSE(host.console);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "console"), 1);
    // Closed, W reaches the camera again.
    Press(Qt::Key_W);
    EXPECT_GT(View(0).m_Camera.GetForwardSpeed(), 0.0f);
    Release(Qt::Key_W);
}

TEST_F(DocumentWindowKeys, EscapeEndsSimulationMode)
{
    // The redraw counter is zeroed so the single redraw seen below comes from Escape.
    View(2).m_bSimulation = true;
    View(2).m_bCursorCaptured = true;
    View(2).m_iRedrawCounter = 0;
    Click(Qt::Key_Escape, 2);
    EXPECT_FALSE(View(2).m_bSimulation);
    EXPECT_FALSE(View(2).m_bCursorCaptured);
    EXPECT_EQ(View(2).m_iRedrawCounter, 1);
    // The press ended it; the tool did not see Escape.
    EXPECT_TRUE(log.empty());
}

TEST_F(DocumentWindowKeys, AKeyTheToolTakesSkipsTheTextureHistory)
{
    // Both keys reach the tool as 88 and 49, the codes of 'X' and '1', but only '1', which the
    // tool does not take, is passed on to the history.
    Tool(1).takenKeys = {'X'};
    Click(Qt::Key_X, 3);
    Click(Qt::Key_1, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"key 88", "key 49"}));
    EXPECT_EQ(history->keys, std::vector<int>{'1'});
}

TEST_F(DocumentWindowKeys, KeysWaitWhileTheWindowIsNotTheActiveChild)
{
    window.m_bActiveChild = false;
    Click(Qt::Key_Tab, 0);
    EXPECT_EQ(View(0).m_iViewMode, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(DocumentWindowKeys, CameraToolOnlySwitchesCameraModeOthersBecomeActive)
{
    // The gizmo is shown first so the test can see tool 2 leave it and tool 4 hide it.
    window.m_pDocument->m_pBoxGizmo->Show();
    window.SetTool(2);
    EXPECT_TRUE(window.m_bCameraMode);
    EXPECT_EQ(window.ActiveToolId(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(window.m_pDocument->m_pBoxGizmo->IsVisible());

    // Leaving camera mode, tool 1 is deactivated before tool 4 is activated.
    window.SetTool(4);
    EXPECT_FALSE(window.m_bCameraMode);
    EXPECT_EQ(window.ActiveToolId(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate 1", "activate 4"}));
    EXPECT_FALSE(window.m_pDocument->m_pBoxGizmo->IsVisible());
}

TEST_F(DocumentWindowKeys, AnUnknownToolEndsTheProcess)
{
    // An exit status keeps only the low eight bits, hence the mask; the abort after SetTool would
    // end with another status, so passing shows SetTool ended the process itself.
    EXPECT_EXIT(
        {
            window.SetTool(9);
            std::abort();
        },
        testing::ExitedWithCode(QTE_FATAL_EXIT_CODE & 0xFF), "");
}
} // namespace
