/*
 * Checks TGLPanel's hooks: a repaint calls PaintCallback exactly once with the panel, a panel with
 * no callback does not paint the clear colour, and a Leave event reaches OnMouseLeave.
 */
#include "views/GLPanel.h"

#include "engine/GLEntryPoints.h"
#include "tests/support/WindowWaits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

TEST(GLPanel, InvalidatingCallsTheCallbackOnceWithThePanel)
{
    TGLPanel panel;
    panel.resize(32, 24);
    std::vector<TGLPanel*> senders;
    panel.PaintCallback = [&](TGLPanel* sender) { senders.push_back(sender); };
    panel.show();
    ASSERT_TRUE(WaitForExposed(&panel));
    // Showing and exposing may already have painted, so only the calls made by the explicit
    // repaint are kept.
    senders.clear();
    panel.repaint();
    EXPECT_EQ(senders, std::vector<TGLPanel*>{&panel});
}

TEST(GLPanel, WithoutCallbackPaintsNotEvenTheClearColour)
{
    TGLPanel panel;
    panel.resize(16, 16);
    panel.show();
    ASSERT_TRUE(panel.makeCurrent());
    // The test only sets green as the clear colour; if the panel cleared with no callback, the
    // grab would show green at the corners and the centre.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    const QImage image = panel.grab().toImage();
    for (const QPoint& point : {QPoint(0, 0), QPoint(8, 8), QPoint(15, 15)})
        EXPECT_NE(image.pixel(point), qRgb(0, 255, 0));
}

TEST(GLPanel, MouseLeavingReachesItsHandler)
{
    TGLPanel panel;
    TGLPanel* left = nullptr;
    panel.OnMouseLeave = [&](TGLPanel* sender) { left = sender; };
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &leave);
    EXPECT_EQ(left, &panel);
}
