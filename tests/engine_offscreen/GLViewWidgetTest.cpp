/*
 * Checks that a view widget with no window surface still renders. Painting goes to a framebuffer,
 * and grab() returns what was drawn at the widget's current size, with the callback's pixel space
 * running down from the top. The clear colour is context state, so it is set after makeCurrent()
 * and is used by the next grab.
 */
#include "engine/GLEntryPoints.h"

#include "engine/GLViewWidget.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace
{
// A red rectangle over pixel-space x 10..20, y 5..15 (y runs down from the top).
void PaintRectangle()
{
    glColor3f(1.0f, 0.0f, 0.0f);
    glRecti(10, 5, 20, 15);
}
} // namespace

TEST(GLViewWidgetOffscreen, DrawsThroughFramebufferAndGrabShowsIt)
{
    CGLViewWidget view;
    view.resize(40, 30);
    view.setPaintCallback(PaintRectangle);
    view.show();
    ASSERT_NE(view.descriptor(), nullptr);
    EXPECT_EQ(view.descriptor()->surface, nullptr);
    ASSERT_TRUE(view.makeCurrent());
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);

    QImage image = view.grab().toImage();
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixel(15, 7), qRgb(255, 0, 0));
    // (15, 22) lies below the rectangle. If y counted up from the bottom of the 30-pixel view, the
    // red would cover rows 15..25 and this pixel would be red.
    EXPECT_EQ(image.pixel(15, 22), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 255));

    // The framebuffer follows the widget's size.
    view.resize(60, 50);
    image = view.grab().toImage();
    ASSERT_EQ(image.size(), QSize(60, 50));
    EXPECT_EQ(image.pixel(15, 7), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(55, 45), qRgb(0, 0, 255));
}

TEST(GLViewWidgetOffscreen, ViewWithoutCallbackShowsClearColour)
{
    CGLViewWidget view;
    view.resize(16, 16);
    view.show();
    ASSERT_TRUE(view.makeCurrent());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(15, 15), qRgb(0, 255, 0));
}
