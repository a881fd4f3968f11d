#pragma once

// The platform's cursor display counter, filled in by the windowing layer at start-up.
class QTE_CursorService
{
public:
    virtual ~QTE_CursorService() = default;
    // Raises (show) or lowers (hide) the display counter by one and returns its new value; the
    // cursor is visible while the counter is 0 or more.
    virtual int ShowCursor(bool show) = 0;
};

void QTE_SetCursorService(QTE_CursorService* service);

// Drives the display counter to exactly 1 (show) or exactly -1 (hide), however unbalanced earlier
// calls were. Does nothing while no cursor service is set.
void QTE_ShowCursor(bool show);
