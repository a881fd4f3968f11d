/*
 * Runs views and layer windows on a real X display and checks both what each context reads back
 * and what reaches the screen. Four side-by-side views each clear to their own colour and sample
 * one texture uploaded from a context on a separate thread. A view whose native window is
 * destroyed and shown again, and a hidden view whose window id is asked for, must still end up
 * with a window surface that draws. Screen checks poll with GrabUntil because a repaint reaches
 * the display some time later.
 */
#include "engine/GLEntryPoints.h"

#include "engine/GLContext.h"
#include "engine/GLViewWidget.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/WindowWaits.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{
constexpr int kViews = 4;
constexpr int kViewSize = 80;
constexpr std::array<QRgb, kViews> kClearColours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                                    qRgb(255, 0, 255)};
constexpr QRgb kTexel = qRgb(255, 255, 0);

// Filled by the loader thread and read by every view's paint callback, so the texture name must be
// usable in each view's context.
GLuint g_texture = 0;
// One slot per view, written by PaintView<View> during that view's repaint and checked right after
// it.
std::array<QRgb, kViews> g_drawnCentre{};
std::array<QRgb, kViews> g_drawnCorner{};

// glReadPixels counts rows from the bottom of the framebuffer; the pixels read here lie away from
// the square's edges whichever way rows are counted.
QRgb ReadPixel(int x, int y)
{
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return qRgb(rgba[0], rgba[1], rgba[2]);
}

// Each view draws the shared texture as a square in its middle and reads back what it drew.
template <int View> void PaintView()
{
    // The square spans 20..60 in an 80-pixel view, so the centre (40, 40) shows the texel and (2,
    // 2) the clear colour. The white vertex colour leaves the texel unchanged under the default
    // modulate mode.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(20, 20);
    glTexCoord2f(1, 0);
    glVertex2i(60, 20);
    glTexCoord2f(1, 1);
    glVertex2i(60, 60);
    glTexCoord2f(0, 1);
    glVertex2i(20, 60);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    g_drawnCentre[View] = ReadPixel(kViewSize / 2, kViewSize / 2);
    g_drawnCorner[View] = ReadPixel(2, 2);
}

// A separate instantiation per view gives each view a captureless function that writes its own
// slot.
constexpr std::array<void (*)(), kViews> kPaint = {PaintView<0>, PaintView<1>, PaintView<2>, PaintView<3>};

void SetClearColour(QRgb colour)
{
    glClearColor(qRed(colour) / 255.0f, qGreen(colour) / 255.0f, qBlue(colour) / 255.0f, 1.0f);
}

// Polls the screen until the area shows what is expected, or a few seconds have passed.
QImage GrabUntil(const QRect& area, const std::function<bool(const QImage&)>& shows)
{
    // The deadline is 20000 ms. The last grab is returned even if it never matched, so the
    // caller's expectation reports the pixel actually on screen.
    QDeadlineTimer deadline(20000);
    QImage image;
    do
    {
        QCoreApplication::processEvents();
        image = QGuiApplication::primaryScreen()
                    ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                    .toImage();
        if (shows(image))
            break;
        QTest::qWait(20);
    } while (!deadline.hasExpired());
    return image;
}

// The view cleared to the colour shows it on screen.
void ExpectClearReachesScreen(CGLViewWidget* view, QRgb colour)
{
    // The clear colour belongs to the view's context, so that context must be current before it is
    // set and before repaint() clears with it.
    ASSERT_TRUE(view->makeCurrent());
    SetClearColour(colour);
    view->repaint();
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QImage screen =
        GrabUntil(area, [colour](const QImage& image) { return image.pixel(8, 8) == colour; });
    EXPECT_EQ(screen.pixel(8, 8), colour);
}
} // namespace

TEST(GLViewWidgetX11, FourViewsSideBySideDrawTheirOwnFrames)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // With no margins or spacing, view i covers x from i * 80 to i * 80 + 79 in the grabbed strip;
    // view 2's checks fall on (164, 4) and (200, 40).
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::array<CGLViewWidget*, kViews> views{};
    for (int i = 0; i < kViews; ++i)
    {
        views[i] = new CGLViewWidget(&window);
        views[i]->setFixedSize(kViewSize, kViewSize);
        views[i]->setPaintCallback(kPaint[i]);
        layout->addWidget(views[i]);
    }
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(WaitForExposed(&window));

    for (int i = 0; i < kViews; ++i)
    {
        ASSERT_NE(views[i]->descriptor(), nullptr);
        EXPECT_NE(views[i]->descriptor()->surface, nullptr) << "view " << i << " has no window surface";
        ASSERT_TRUE(views[i]->makeCurrent());
        SetClearColour(kClearColours[i]);
    }

    // The texture comes from a context on another thread, as the texture loader makes them.
    qe_gl_release_current();
    std::thread(
        [&]
        {
            GLTestContext loader(4, 4);
            const uint8_t texel[4] = {qRed(kTexel), qGreen(kTexel), qBlue(kTexel), 255};
            glGenTextures(1, &g_texture);
            glBindTexture(GL_TEXTURE_2D, g_texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
            // glFinish completes the upload before the thread ends, and join() holds the views
            // back until then.
            glFinish();
        })
        .join();

    for (int i = 0; i < kViews; ++i)
    {
        // repaint() paints synchronously, so the slots are filled when the next lines read them.
        views[i]->repaint();
        EXPECT_EQ(g_drawnCentre[i], kTexel) << "view " << i;
        EXPECT_EQ(g_drawnCorner[i], kClearColours[i]) << "view " << i;
    }

    // What reached the screen: each view's square on its own colour.
    const QRect area(views[0]->mapToGlobal(QPoint(0, 0)), QSize(kViews * kViewSize, kViewSize));
    auto shows = [](const QImage& image)
    {
        for (int i = 0; i < kViews; ++i)
        {
            if (image.pixel(i * kViewSize + 4, 4) != kClearColours[i] ||
                image.pixel(i * kViewSize + kViewSize / 2, kViewSize / 2) != kTexel)
                return false;
        }
        return true;
    };
    const QImage screen = GrabUntil(area, shows);
    for (int i = 0; i < kViews; ++i)
    {
        EXPECT_EQ(screen.pixel(i * kViewSize + 4, 4), kClearColours[i]) << "view " << i;
        EXPECT_EQ(screen.pixel(i * kViewSize + kViewSize / 2, kViewSize / 2), kTexel) << "view " << i;
    }
    glDeleteTextures(1, &g_texture);
}

TEST(GLViewWidgetX11, LayerWindowDrawsOnItsWindowSurface)
{
    qe_gl_context_params_s request{};
    request.position = Vector(-1, -1, 0);
    request.size = Vector(64, 48, 0);
    qe_gl_context_descriptor_s* descriptor = qe_gl_create_context(&request);
    const QSize screenSize = QGuiApplication::primaryScreen()->size();
    EXPECT_FLOAT_EQ(request.position.x, (screenSize.width() - 64) * 0.5f);
    EXPECT_FLOAT_EQ(request.position.y, (screenSize.height() - 48) * 0.5f);
    // Unlike the offscreen view, the layer window must get a window surface.
    ASSERT_NE(descriptor->surface, nullptr);

    QWindow* window = nullptr;
    for (QWindow* candidate : QGuiApplication::topLevelWindows())
    {
        if (static_cast<qe_gl_window_t>(candidate->winId()) == request.window)
            window = candidate;
    }
    ASSERT_NE(window, nullptr);
    std::unique_ptr<QWindow> owned(window);
    ASSERT_TRUE(WaitForExposed(window));

    glClearColor(0.0f, 1.0f, 1.0f, 1.0f);
    // (32, 24) is the centre of the 64x48 window, in coordinates of the grabbed area.
    qe_gl_render_frame(descriptor);
    const QRect area(window->geometry());
    const QImage screen =
        GrabUntil(area, [](const QImage& image) { return image.pixel(32, 24) == qRgb(0, 255, 255); });
    EXPECT_EQ(screen.pixel(32, 24), qRgb(0, 255, 255));
    qe_gl_destroy_context(descriptor);
}

TEST(GLViewWidgetX11, ViewKeepsDrawingWhenItsNativeWindowIsReplaced)
{
    QWidget window;
    window.resize(kViewSize, kViewSize);
    auto* view = new CGLViewWidget(&window);
    view->resize(kViewSize, kViewSize);
    window.show();
    ASSERT_TRUE(WaitForExposed(&window));
    ASSERT_NE(view->descriptor(), nullptr);

    // The surface goes before the X11 window it draws to; showing again makes a new one.
    window.windowHandle()->destroy();
    // descriptor() stays null from the moment the native window is gone until the form is shown
    // again.
    EXPECT_EQ(view->descriptor(), nullptr);
    window.hide();
    window.show();
    ASSERT_TRUE(WaitForExposed(&window));
    ASSERT_NE(view->descriptor(), nullptr);
    EXPECT_NE(view->descriptor()->surface, nullptr);

    ExpectClearReachesScreen(view, qRgb(255, 255, 0));
}

// A form still hidden makes its view once it asks for the view's window: the context exists before the
// first showing and draws on screen afterwards.
TEST(GLViewWidgetX11, HiddenViewWhoseWindowWasAskedForHasItsContextBeforeShowing)
{
    QWidget window;
    window.resize(kViewSize, kViewSize);
    auto* view = new CGLViewWidget(&window);
    view->resize(kViewSize, kViewSize);
    // Before any native window exists the view has no context, so makeCurrent() fails.
    EXPECT_FALSE(view->makeCurrent());
    EXPECT_EQ(view->descriptor(), nullptr);

    // Asking for the view's window id creates its native window, and with it the context and
    // surface, while the form stays hidden.
    view->winId();
    ASSERT_TRUE(view->makeCurrent());
    qe_gl_context_descriptor_s* descriptor = view->descriptor();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_NE(descriptor->surface, nullptr);
    EXPECT_FALSE(window.isVisible());

    window.show();
    ASSERT_TRUE(WaitForExposed(&window));
    // Showing the form keeps the descriptor made while it was hidden rather than creating another.
    EXPECT_EQ(view->descriptor(), descriptor);
    ExpectClearReachesScreen(view, qRgb(0, 255, 0));
}
