/*
 * Drives the layer-window path of qe_gl_create_context. A request with -1 coordinates is centred
 * on the primary screen, and the chosen position and the window handle are written back into the
 * request. The window's key and mouse events land in qe_input_keys. Each test finds the created
 * QWindow by its native id and holds it in a unique_ptr, so the window is deleted when the test's
 * scope ends.
 */
#include "engine/GLEntryPoints.h"

#include "engine/GLContext.h"
#include "engine/InputKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// Matches each top-level window's winId() against the handle written into the request, and returns
// nullptr when none has it.
QWindow* LayerWindow(qe_gl_window_t handle)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
    {
        if (static_cast<qe_gl_window_t>(window->winId()) == handle)
            return window;
    }
    return nullptr;
}
} // namespace

TEST(GLWindow, RequestAtMinusOneIsCentredAndWrittenBack)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    qe_gl_context_params_s request{};
    request.title = "Вид";
    request.position = Vector(-1, -1, 0);
    request.size = Vector(201, 100, 0);
    qe_gl_context_descriptor_s* descriptor = qe_gl_create_context(&request);

    // Centring halves the spare space, so an odd width keeps a half. On a 1920-wide screen x is
    // (1920 - 201) * 0.5 = 859.5, and the geometry check below truncates it to 859.
    EXPECT_FLOAT_EQ(request.position.x, (screen.width() - 201) * 0.5f);
    EXPECT_FLOAT_EQ(request.position.y, (screen.height() - 100) * 0.5f);
    ASSERT_NE(request.window, 0u);
    EXPECT_EQ(descriptor->window, request.window);
    std::unique_ptr<QWindow> window(LayerWindow(request.window));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), QString::fromUtf8("Вид"));
    EXPECT_EQ(window->geometry(),
              QRect(static_cast<int>(request.position.x), static_cast<int>(request.position.y), 201, 100));

    qe_gl_destroy_context(descriptor);
}

TEST(GLWindow, GivenPositionIsKept)
{
    qe_gl_context_params_s request{};
    request.position = Vector(30, -1, 0);
    request.size = Vector(64, 48, 0);
    qe_gl_context_descriptor_s* descriptor = qe_gl_create_context(&request);
    std::unique_ptr<QWindow> window(LayerWindow(request.window));
    EXPECT_EQ(request.position.x, 30.0f);
    // Only the axis given as -1 is replaced; y is checked just to have moved off -1.
    EXPECT_NE(request.position.y, -1.0f);
    EXPECT_EQ(window->geometry().topLeft(), QPoint(30, static_cast<int>(request.position.y)));
    qe_gl_destroy_context(descriptor);
}

TEST(GLWindow, WindowProcedureFeedsKeyTableAndCloseEndsView)
{
    qe_gl_context_params_s request{};
    request.size = Vector(64, 48, 0);
    qe_gl_context_descriptor_s* descriptor = qe_gl_create_context(&request);
    std::unique_ptr<QWindow> window(LayerWindow(request.window));
    ASSERT_NE(window, nullptr);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
    // Qt::Key_Q has the value of the character 'Q', which is how the key table is indexed here.
    EXPECT_EQ(qe_input_keys['Q'].pressed, 1);
    // The last argument marks this release as auto-repeat, which must leave the key held.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window.get(), &repeat);
    EXPECT_EQ(qe_input_keys['Q'].pressed, 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &release);
    EXPECT_EQ(qe_input_keys['Q'].pressed, 0);

    const QPointF point(5, 5);
    QMouseEvent down(QEvent::MouseButtonPress, point, point, Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &down);
    // The right button is recorded under QE_INPUT_MOUSE_RIGHT rather than under a character code
    // like the keys.
    EXPECT_EQ(qe_input_keys[QE_INPUT_MOUSE_RIGHT].pressed, 1);
    QMouseEvent up(QEvent::MouseButtonRelease, point, point, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &up);
    EXPECT_EQ(qe_input_keys[QE_INPUT_MOUSE_RIGHT].pressed, 0);

    // Closing deletes the context; the owner's record stays valid and is freed as usual.
    window->close();
    EXPECT_EQ(descriptor->context, nullptr);
    qe_gl_destroy_context(descriptor);
}
