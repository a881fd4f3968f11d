#pragma once

#include "engine/GLContext.h"

#include <QWidget>
#include <cstdint>

// A panel that is one GL view of the layer. On X11 it is a native child window with an EGL window
// surface, drawn by the layer and never by Qt's painter. On any other platform (offscreen) its context
// draws into a framebuffer object and the widget paints the image read back from it, so grab() sees it.
// The context is made when the widget is first shown, or earlier once its native window exists (on X11
// the surface needs it), and again after the native window was replaced; the paint callback carries over.
class CGLViewWidget : public QWidget
{
public:
    explicit CGLViewWidget(QWidget* parent = nullptr, uint32_t flags = 0);
    ~CGLViewWidget() override;

    // The view's record; null before the first showing.
    qe_gl_context_descriptor_s* descriptor() const { return m_descriptor; }
    // Called with the view's context current in each frame, after the clear and the pixel-space set-up.
    void setPaintCallback(void (*paint)());
    // Makes the view's context current on the calling thread, making the context first when the widget
    // can have one; false when it cannot.
    bool makeCurrent();

    QPaintEngine* paintEngine() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Makes the context when the widget can have one; false when it cannot yet.
    bool EnsureContext();
    // Offscreen: paints the image read back from the framebuffer after the last frame (black before
    // the first). Nothing on X11, where the buffer swap shows the frame.
    void PaintReadBack();

private:
    void DestroyContext();
    Vector PixelSize() const;

    const bool m_native;
    const uint32_t m_flags;
    void (*m_paint)() = nullptr;
    qe_gl_context_descriptor_s* m_descriptor = nullptr;
};
