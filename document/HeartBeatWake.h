#pragma once

// The views are redrawn by a heartbeat that rests while no view has anything to draw, so that an idle
// editor costs no processor time. Whatever gives a view something to draw (a redraw request, input
// that may start a motion, a window shown or activated) wakes it; it then beats until the views are at
// rest again.
class QTE_HeartBeatWaker
{
public:
    // Any thread.
    virtual void Wake() = 0;

protected:
    ~QTE_HeartBeatWaker() = default;
};

// Installed by the render thread while it runs; null uninstalls.
void QTE_SetHeartBeatWaker(QTE_HeartBeatWaker* waker);
// Uninstalls the waker when it is the installed one.
void QTE_UnsetHeartBeatWaker(const QTE_HeartBeatWaker* waker);
// Wakes the installed waker; nothing without one. Any thread.
void QTE_WakeHeartBeat();
