#pragma once

#include "engine/GLViewWidget.h"

#include <functional>

// The panel that hosts one GL view of a form: its paint message goes to the owner's callback, which
// draws the frame; without a callback it paints nothing at all. It owns its context record.
class TGLPanel : public CGLViewWidget
{
public:
    using Event = std::function<void(TGLPanel* sender)>;

    explicit TGLPanel(QWidget* parent = nullptr);

    Event PaintCallback;
    Event OnMouseLeave;

    // The panel's context record, made first when the panel can have one; null before it is shown.
    qe_gl_context_descriptor_s* Context();
    // A frame was drawn into the panel outside its paint event. Offscreen, the next paint (a grab()
    // too) shows the frame's image without drawing another.
    void FrameDrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_bPainting = false;
    bool m_bFrameReady = false;
};
