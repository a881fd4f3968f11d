/*
 * Hosts one GL view whose paint either shows a frame drawn earlier through FrameDrawn, or runs
 * PaintCallback and then reads the result back.
 */
#include "views/GLPanel.h"

TGLPanel::TGLPanel(QWidget* parent) : CGLViewWidget(parent) {}

qe_gl_context_descriptor_s* TGLPanel::Context()
{
    return EnsureContext() ? descriptor() : nullptr;
}

void TGLPanel::FrameDrawn()
{
    // Ignored while PaintCallback runs, because that paint reads the frame back itself.
    if (m_bPainting)
        return;
    m_bFrameReady = true;
    update();
}

void TGLPanel::paintEvent(QPaintEvent*)
{
    // A frame that is ready is read back without calling PaintCallback again.
    if (m_bFrameReady)
    {
        m_bFrameReady = false;
        PaintReadBack();
        return;
    }
    if (!PaintCallback)
        return;
    m_bPainting = true;
    PaintCallback(this);
    m_bPainting = false;
    PaintReadBack();
}

void TGLPanel::leaveEvent(QEvent* event)
{
    CGLViewWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}
