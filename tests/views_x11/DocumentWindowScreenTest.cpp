// The document window's four native GL panels on the X screen, drawn by the render thread's heartbeats.
#include "document/Document.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/Screenshot.h"
#include "tests/views_panel/ViewWindow.h"
#include "views/RenderThread.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
class DocumentWindowScreen : public ViewWindowTest
{
protected:
    DocumentWindowScreen()
    {
        window.move(0, 0);
        window.resize(800, 648);
        window.show();
        EXPECT_TRUE(WaitForExposed(&window));
    }

    // What the screen shows of each panel; grabWidget cannot see native GL windows.
    std::vector<QImage> Screen()
    {
        QCoreApplication::processEvents();
        const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                  .toImage();
        last = screen;
        std::vector<QImage> panes;
        for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
            panes.push_back(screen.copy(Panel(i).geometry()).convertToFormat(QImage::Format_RGB32));
        return panes;
    }

    // Redraws every view through the render thread until each pane on screen has moved on from before, every
    // 2D pane shows its grid and two grabs in a row agree: a loaded machine puts the panes up one by one.
    std::vector<QImage> DrawnThroughTheRenderThread(const std::vector<QImage>& before)
    {
        QueuedGuiThread gui;
        QTE_RenderThread thread;
        thread.Start();
        std::vector<QImage> after;
        std::vector<QImage> previous;
        WaitFor(
            [&]
            {
                window.RequestRedraw();
                for (int i = 0; i < 20; ++i)
                    gui.Pump();
                previous = std::move(after);
                after = Screen();
                for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
                {
                    if (!before.empty() && after[i] == before[i])
                        return false;
                    if (i > 0 && Colours(after[i]) <= 2)
                        return false;
                }
                return after == previous;
            });
        thread.Stop();
        return after;
    }

    static int Colours(const QImage& image)
    {
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
        {
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        }
        return static_cast<int>(colours.size());
    }

    QImage last;
};

TEST_F(DocumentWindowScreen, TheFourViewsShowTheirGridsAndABrushAdded)
{
    MapDocumentFixture maps;
    const std::vector<QImage> empty = DrawnThroughTheRenderThread({});
    // Grid lines and axes on the 2D backgrounds.
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(Colours(empty[i]), 2)
            << "pane " << i << ", screen in " << SaveScreenshot(last, "views_x11");

    MapDocumentFixture::AddBox(window.m_pDocument.get(), Vector(-64, -64, -64), Vector(64, 64, 64));
    const std::vector<QImage> withBrush = DrawnThroughTheRenderThread(empty);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(withBrush[i], empty[i])
            << "pane " << i << ", screen in " << SaveScreenshot(last, "views_x11");
    SaveScreenshot(last, "views_x11");
}

// The share of the pixels in which the two pictures of one size differ.
double Differing(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
    {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

TEST_F(DocumentWindowScreen, AnInactiveWindowUncoveredByADialogShowsItsFrameAgain)
{
    const std::vector<QImage> drawn = DrawnThroughTheRenderThread({});
    // Another document window is the active one now; this one only lies beside it.
    window.m_bActiveChild = false;
    const int pane = 3;
    const QRect covered(Panel(pane).mapToGlobal(QPoint(0, 0)), Panel(pane).size());

    QDialog cover;
    cover.setWindowFlag(Qt::FramelessWindowHint);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    cover.setPalette(palette);
    cover.setAutoFillBackground(true);
    cover.setGeometry(covered);
    cover.show();
    ASSERT_TRUE(WaitForExposed(&cover));
    const QRgb magenta = qRgb(255, 0, 255);
    ASSERT_TRUE(WaitFor([&] { return Screen()[pane].pixel(Panel(pane).width() / 2, 10) == magenta; }))
        << SaveScreenshot(last, "views_x11_covered");

    cover.hide();
    QImage uncovered;
    WaitFor(
        [&]
        {
            uncovered = Screen()[pane];
            return Differing(uncovered, drawn[pane]) < 0.01;
        });
    EXPECT_LT(Differing(uncovered, drawn[pane]), 0.01) << SaveScreenshot(last, "views_x11_uncovered");
    EXPECT_GT(Colours(uncovered), 2);
}
} // namespace
