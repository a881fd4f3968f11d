// The wheel over a flat view zooms around the cursor: the corner of a brush under the cursor is drawn
// under the cursor after each step, in each of the three flat views.
#include "document/BrushObject.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/Screenshot.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>

namespace
{
class WheelZoom : public MapInMainWindow
{
protected:
    // One wheel notch over the panel at the cursor, as the platform sends it.
    void Wheel(int view, int delta) const
    {
        TGLPanel& panel = Panel(view);
        const QPointF at = panel.mapFromGlobal(QPointF(cursor.x, cursor.y));
        QWheelEvent event(at, QPointF(cursor.x, cursor.y), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Each event of the platform has a time of its own.
        static quint64 time = 1;
        event.setTimestamp(++time);
        QApplication::sendEvent(&panel, &event);
    }
    // What the view shows after a few frames: the first draws the level's lines, the later ones put down
    // the picture kept of them.
    QImage Shown(int view) const
    {
        for (int frame = 0; frame < 3; ++frame)
            Frame(view);
        return Panel(view).grab().toImage();
    }
};

// The brush's outline meets at the pixel: lines run from it towards the brush along both screen axes, and
// nothing is drawn just outside the corner. A line on a pixel's edge may light the row or column beside.
bool CornerAt(const QImage& image, const QPoint& pixel, const QPoint& inwards)
{
    const QRgb background = image.pixel(pixel - inwards * 6);
    const auto drawn = [&](const QPoint& at)
    { return image.rect().contains(at) && image.pixel(at) != background; };
    const auto near = [&](const QPoint& at, const QPoint& across)
    { return drawn(at) || drawn(at + across) || drawn(at - across); };
    for (int step = 2; step <= 10; step += 2)
    {
        if (!near(pixel + QPoint(inwards.x() * step, 0), QPoint(0, 1)) ||
            !near(pixel + QPoint(0, inwards.y() * step), QPoint(1, 0)))
            return false;
    }
    return !drawn(pixel - inwards * 3);
}
} // namespace

TEST_F(WheelZoom, TheBrushCornerUnderTheCursorStaysThereInEveryFlatView)
{
    QTE_BrushObject* brush = DrawBrush(Vector(32, 48, 0), Vector(160, 144, 0));
    ASSERT_NE(brush, nullptr);
    Key(Qt::Key_Escape);
    const BBox bounds = brush->m_Bounds;
    ASSERT_LT(bounds.mins.z, bounds.maxs.z) << "the brush has a height to be seen from the side";
    for (int view = VIEW_XY; view < TQteDocumentWindow::VIEWPORT_COUNT; ++view)
    {
        QTE_Viewport& viewport = View(view);
        SCOPED_TRACE(viewport.m_szCaption);
        ASSERT_TRUE(viewport.Is2DView());
        // The corner of the least coordinates on the view's two axes: screen x grows with the first,
        // screen y shrinks as the second grows, so the brush lies right of it and above.
        const Vector corner = bounds.mins;
        const QPoint inwards(1, -1);
        MoveTo(view, corner);
        const QPoint pixel = Panel(view).mapFromGlobal(QPoint(cursor.x, cursor.y));
        const QImage before = Shown(view);
        ASSERT_TRUE(CornerAt(before, pixel, inwards)) << SaveScreenshot(before, "wheel_before");
        for (int delta : {120, 120, -120, -120})
        {
            SCOPED_TRACE(delta);
            const float zoom = viewport.m_fZoom;
            Wheel(view, delta);
            EXPECT_NE(viewport.m_fZoom, zoom);
            const QImage after = Shown(view);
            EXPECT_TRUE(CornerAt(after, pixel, inwards)) << SaveScreenshot(after, "wheel_after");
        }
    }
}
