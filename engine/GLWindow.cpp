#include "engine/GLWindow.h"

#include "engine/GLEntryPoints.h"
#include "engine/InputKeys.h"
#include "engine/QtVirtualKeys.h"

#include "core/ConsoleOutput.h"

#include <EGL/egl.h>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

namespace
{
class QE_OGL_Window;
bool qe_gl_window_proc(QE_OGL_Window& window, QEvent* event);

// The layer's own top-level window; its events go through the window procedure.
class QE_OGL_Window : public QWindow
{
public:
    qe_gl_context_descriptor_s* descriptor = nullptr;

protected:
    bool event(QEvent* event) override { return qe_gl_window_proc(*this, event) || QWindow::event(event); }
};

int MouseKey(const QEvent* event)
{
    switch (static_cast<const QMouseEvent*>(event)->button())
    {
    case Qt::LeftButton:
        return QE_INPUT_MOUSE_LEFT;
    case Qt::RightButton:
        return QE_INPUT_MOUSE_RIGHT;
    default:
        return -1;
    }
}

int VirtualKey(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Without the scan code the modifiers come without side, as the window messages give them.
    return QTE_VirtualKeyFromQt(key->key(), key->modifiers() & Qt::KeypadModifier, 0);
}

// Closing or losing the native window ends the view: no context current, context and surface deleted,
// and the event loop told to end with code 0.
void CloseView(QE_OGL_Window& window)
{
    if (window.descriptor)
        qe_gl_delete_context_objects(window.descriptor);
    QCoreApplication::exit(0);
}

bool qe_gl_window_proc(QE_OGL_Window& window, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::Close:
        CloseView(window);
        return true;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            CloseView(window);
        return false;
    case QEvent::Resize:
        // The viewport belongs to the window's own context; another one current here is left alone.
        if (window.descriptor && window.descriptor->context &&
            eglGetCurrentContext() == window.descriptor->context)
        {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            glViewport(0, 0, size.width(), size.height());
        }
        return true;
    case QEvent::KeyPress:
        qe_input_key_down(VirtualKey(event));
        return true;
    case QEvent::KeyRelease:
        // Windows sends no key-up for auto-repeat.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            qe_input_key_up(VirtualKey(event));
        return true;
    case QEvent::MouseButtonPress:
        qe_input_key_down(MouseKey(event));
        return true;
    case QEvent::MouseButtonRelease:
        qe_input_key_up(MouseKey(event));
        return true;
    default:
        return false;
    }
}

// The layer's windows, found among the application's top-level windows.
template <typename Visit> void ForEachLayerWindow(Visit visit)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows())
    {
        if (auto* own = dynamic_cast<QE_OGL_Window*>(window))
            visit(*own);
    }
}
} // namespace

void qe_gl_create_window(qe_gl_context_params_s* request)
{
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (!screen)
        QTE_FatalError("Failed To Register The Window Class.");

    const QSize screenSize = screen->size();
    if (request->position.x == -1.0f)
        request->position.x = (static_cast<float>(screenSize.width()) - request->size.x) * 0.5f;
    if (request->position.y == -1.0f)
        request->position.y = (static_cast<float>(screenSize.height()) - request->size.y) * 0.5f;

    auto* window = new QE_OGL_Window;
    window->setTitle(QString::fromUtf8(request->title ? request->title : ""));
    window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The rectangle is the client area; the window manager adds the frame.
    window->setGeometry(static_cast<int>(request->position.x), static_cast<int>(request->position.y),
                        static_cast<int>(request->size.x), static_cast<int>(request->size.y));
    window->create();
    request->window = static_cast<qe_gl_window_t>(window->winId());
}

void qe_gl_attach_window(qe_gl_window_t handle, qe_gl_context_descriptor_s* descriptor)
{
    ForEachLayerWindow(
        [&](QE_OGL_Window& window)
        {
            if (static_cast<qe_gl_window_t>(window.winId()) != handle)
                return;
            window.descriptor = descriptor;
            window.show();
        });
}

void qe_gl_detach_window(const qe_gl_context_descriptor_s* descriptor)
{
    ForEachLayerWindow(
        [&](QE_OGL_Window& window)
        {
            if (window.descriptor == descriptor)
                window.descriptor = nullptr;
        });
}
