// The camera tool made the window's active tool by its caller (choosing it in a window only switches the
// window's camera navigation on): presses in the views and the release.
#include "tools/CameraTools.h"

#include "tests/tools/ToolWindow.h"

namespace
{
class CameraToolTest : public ToolWindowTest
{
protected:
    CameraToolTest()
    {
        tool = &camera;
        window.m_pActiveTool = &camera;
    }

    AnsweringTool<QTE_CameraTool> camera{&answer};
};
} // namespace

TEST_F(CameraToolTest, TwoDViewsIgnorePresses)
{
    for (int button : {0, 1, 2})
    {
        MoveFromCentre(VIEW_XY, 40, 30);
        EXPECT_FALSE(Press(button)) << button;
        EXPECT_FALSE(View(VIEW_XY).m_bCursorCaptured) << button;
        Release(button);
    }
}

TEST_F(CameraToolTest, In3DThePressCapturesWhereTheCursorIsAndTheMiddleButtonIsHandled)
{
    // The window itself sets the camera's mode by the button before the tool gets the press: turning
    // for the left one, flying for the others.
    const struct
    {
        int button;
        bool handled;
        int mode;
    } cases[] = {
        {1, true, QTE_Camera::MODE_FLY},
        {0, false, QTE_Camera::MODE_TURN},
        {2, false, QTE_Camera::MODE_FLY},
    };
    QTE_Camera& camera3D = View(VIEW_3D).m_Camera;
    for (const auto& c : cases)
    {
        MoveFromCentre(VIEW_3D, 40, 30);
        const int x = cursor.x;
        const int y = cursor.y;
        EXPECT_EQ(Press(c.button), c.handled) << c.button;
        EXPECT_TRUE(View(VIEW_3D).m_bCursorCaptured) << c.button;
        EXPECT_EQ(camera3D.m_iMode, c.mode) << c.button;
        EXPECT_EQ(cursor.x, x) << "the cursor stays where it was";
        EXPECT_EQ(cursor.y, y);

        EXPECT_TRUE(Release(c.button)) << c.button;
        EXPECT_FALSE(View(VIEW_3D).m_bCursorCaptured) << c.button;
        EXPECT_EQ(camera3D.m_iMode, QTE_Camera::MODE_TURN) << c.button;
    }
}

TEST_F(CameraToolTest, OnlyTheMiddleButtonMakesTheCameraFly)
{
    QTE_Camera& camera3D = View(VIEW_3D).m_Camera;
    camera.SetViewport(&View(VIEW_3D));
    for (int mode : {QTE_Camera::MODE_FLY, QTE_Camera::MODE_TURN})
    {
        for (int button : {0, 2})
        {
            camera3D.SetMode(mode);
            EXPECT_FALSE(camera.OnMouseDown(button, false));
            EXPECT_EQ(camera3D.m_iMode, mode) << button;
        }
        EXPECT_TRUE(camera.OnMouseDown(1, false));
        EXPECT_EQ(camera3D.m_iMode, QTE_Camera::MODE_FLY);
        EXPECT_TRUE(camera.OnMouseUp(1));
        EXPECT_EQ(camera3D.m_iMode, QTE_Camera::MODE_TURN);
    }
}
