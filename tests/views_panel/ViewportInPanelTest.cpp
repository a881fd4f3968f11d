// A viewport on its panel: the constructed view, and the cursor's motion through a frame.
#include "tests/views_panel/ViewWindow.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "tools/CameraTools.h"

TEST(ViewportInPanel, ConstructedPanIsMinusFourWidthsAndFourHeights)
{
    const QSize sizes[] = {{640, 480}, {1, 1}, {0, 0}, {517, 256}};
    for (const QSize& size : sizes)
    {
        TGLPanel panel;
        panel.resize(size);
        QTE_Viewport viewport(&panel);
        EXPECT_EQ(viewport.m_fZoom, 0.25f);
        EXPECT_EQ(viewport.m_fPanX, -4.0f * size.width()) << size.width();
        EXPECT_EQ(viewport.m_fPanY, 4.0f * size.height()) << size.height();
        EXPECT_EQ(viewport.m_iViewMode, QTE_Viewport::VIEW_3D);
        EXPECT_EQ(viewport.m_iRenderType, QTE_DocumentViewport::RENDER_WIREFRAME);
        EXPECT_EQ(viewport.m_Camera.m_iMode, QTE_Camera::MODE_TURN);
        EXPECT_EQ(viewport.m_Camera.m_vPosition, Vector(100, 100, 100));
        EXPECT_EQ(viewport.m_Camera.m_vAngles, Vector(45, 0, 0));
        EXPECT_FALSE(viewport.m_bCursorCaptured);
        EXPECT_FALSE(viewport.m_Reference.enabled);
        EXPECT_EQ(viewport.m_Reference.scale, 1.0f);
    }
}

class CursorMotion : public ViewWindowTest
{
protected:
    CursorMotion()
    {
        EditorOptions.m_flMouseSensivity = 1.0f;
        window.m_pActiveTool = &magnify;
    }
    // The cursor captured in the viewport and moved by (dx, dy) from its panel's centre.
    void CaptureAndMove(int index, int dx, int dy)
    {
        PutCursor(index, 0, 0);
        View(index).m_bCursorCaptured = true;
        View(index).CaptureCursor();
        cursor.x += dx;
        cursor.y += dy;
    }

    // Its mouse motion is the framework's default.
    QTE_MagnifyTool magnify;
};

TEST_F(CursorMotion, CapturedMotionPansA2DViewByTwiceItsPixelsOverTheZoom)
{
    QTE_Viewport& top = View(1);
    top.m_fZoom = 0.5f;
    top.m_fPanX = 100;
    top.m_fPanY = 50;
    CaptureAndMove(1, 10, 4);
    Frame(1);
    EXPECT_EQ(top.m_fPanX, 140.0f);
    EXPECT_EQ(top.m_fPanY, 34.0f);
    EXPECT_EQ(magnify.GetViewport(), &top);
    EXPECT_FALSE(cursor.Visible());
    // The cursor went back to the centre.
    EXPECT_EQ(QPoint(cursor.x, cursor.y), Panel(1).mapToGlobal(QPoint(WIDTH / 2, HEIGHT / 2)));
}

TEST_F(CursorMotion, In3DTheDefaultDeclinesAndTheCameraTurns)
{
    QTE_Viewport& perspective = View(0);
    const Vector angles = perspective.m_Camera.m_vAngles;
    CaptureAndMove(0, 10, 0);
    Frame(0);
    EXPECT_NE(perspective.m_Camera.m_vAngles.z, angles.z);
    EXPECT_EQ(perspective.m_Camera.m_vPosition, Vector(-500, -500, 500)) << "turned, not flown";

    magnify.SetViewport(&perspective);
    EXPECT_FALSE(magnify.OnMouseMove(Vector(10, 4, 0)));
}

TEST_F(CursorMotion, ANewBoxFollowsTheCursorWhileTheViewPans)
{
    // XY view at zoom 0.25 with its top-left corner at (-2560, 1920): pixel (100, 60) is (-2160, 1680),
    // halfway on the grid of 32 on both axes, so snapped toward zero; the depth is kept.
    View(1).m_fPanX = -2560;
    View(1).m_fPanY = 1920;
    QTE_BoxGizmo& box = *window.m_pDocument->m_pBoxGizmo;
    box.m_bCreating = true;
    box.m_vMaxs = Vector(0, 0, 77);
    PutCursor(1, 100, 60);
    Frame(1);
    EXPECT_EQ(box.m_vMaxs, Vector(-2144, 1664, 77));

    box.m_bCreating = false;
    PutCursor(1, 300, 300);
    Frame(1);
    EXPECT_EQ(box.m_vMaxs, Vector(-2144, 1664, 77)) << "no box being drawn";
}
