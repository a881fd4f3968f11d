/*
 * A Qt widget that owns one GL view of the layer, through a descriptor it creates lazily and
 * destroys with the widget or its native window. On the xcb platform it is a native window that Qt
 * does not paint, and the layer draws into its EGL surface. Elsewhere it holds a surface-less
 * context, and paintEvent copies the framebuffer image read back after the frame. showEvent,
 * paintEvent and makeCurrent all reach EnsureContext, so whichever comes first creates the
 * context. After a PlatformSurface destroy event, the next such call creates a new one.
 */
#include "engine/GLViewWidget.h"

#include "engine/GLFramebuffer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QWindow>

CGLViewWidget::CGLViewWidget(QWidget* parent, uint32_t flags)
    : QWidget(parent), m_native(QGuiApplication::platformName() == QLatin1String("xcb")), m_flags(flags)
{
    if (m_native)
    {
        // A native child window with paint-on-screen, and no background, leaves every pixel to the
        // EGL surface.
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CGLViewWidget::~CGLViewWidget()
{
    DestroyContext();
}

void CGLViewWidget::setPaintCallback(void (*paint)())
{
    m_paint = paint;
    // The callback is also kept in m_paint, so a context made later, or remade after the window
    // was replaced, gets it.
    if (m_descriptor)
        m_descriptor->paint = paint;
}

bool CGLViewWidget::makeCurrent()
{
    return EnsureContext() && qe_gl_make_current(m_descriptor);
}

QPaintEngine* CGLViewWidget::paintEngine() const
{
    // Returning no paint engine on X11 tells Qt not to paint this widget itself.
    return m_native ? nullptr : QWidget::paintEngine();
}

void CGLViewWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    EnsureContext();
}

void CGLViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The size is kept in device pixels, so the next frame is drawn at the widget's current size.
    if (m_descriptor)
        m_descriptor->size = PixelSize();
}

void CGLViewWidget::paintEvent(QPaintEvent*)
{
    if (!EnsureContext())
        return;
    qe_gl_render_frame(m_descriptor);
    PaintReadBack();
}

void CGLViewWidget::PaintReadBack()
{
    if (m_native || !m_descriptor || !m_descriptor->framebuffer)
        return;

    const CGLFramebuffer& framebuffer = *m_descriptor->framebuffer;
    QPainter painter(this);
    if (framebuffer.Image().empty())
    {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The QImage wraps the framebuffer's pixels without copying and is drawn before they can
    // change. Format_RGB32 ignores the alpha byte, which matches the 0xAARRGGBB layout.
    QImage image(reinterpret_cast<const uchar*>(framebuffer.Image().data()), framebuffer.Width(),
                 framebuffer.Height(), framebuffer.Width() * 4, QImage::Format_RGB32);
    // With the ratio set, an image of 1.5 × the logical size fills the widget exactly.
    image.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPoint(0, 0), image);
}

bool CGLViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The EGL surface must go before the X11 window it draws to.
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        DestroyContext();
    return QWidget::eventFilter(watched, event);
}

bool CGLViewWidget::EnsureContext()
{
    if (m_descriptor)
        return true;
    // On X11 the surface is made for the native window: it exists from the first showing, or earlier
    // when a hidden form asked for its window id.
    if (m_native && !(windowHandle() && windowHandle()->handle()))
        return false;

    // Zero-initialising the request leaves the title null and, off X11, the window 0.
    qe_gl_context_params_s request{};
    request.size = PixelSize();
    request.flags = m_flags;
    if (m_native)
    {
        request.window = static_cast<qe_gl_window_t>(winId());
        m_descriptor = qe_gl_create_context(&request);
        // The filter on the QWindow catches the surface's destruction, so the context goes before
        // its window.
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
    }
    else
    {
        m_descriptor = qe_gl_create_surfaceless_context(&request);
    }
    m_descriptor->paint = m_paint;
    return true;
}

void CGLViewWidget::DestroyContext()
{
    if (QWindow* window = m_native ? windowHandle() : nullptr)
        window->removeEventFilter(this);
    qe_gl_destroy_context(m_descriptor);
    // Clearing the pointer lets EnsureContext make a new context for a replacement native window.
    m_descriptor = nullptr;
}

Vector CGLViewWidget::PixelSize() const
{
    const qreal ratio = devicePixelRatioF();
    // Each dimension is truncated after scaling: a width of 101 at ratio 1.5 gives 151.5, then
    // 151.
    return Vector(static_cast<float>(static_cast<int>(width() * ratio)),
                  static_cast<float>(static_cast<int>(height() * ratio)), 0.0f);
}
