#pragma once

// The platform's mouse cursor, filled in by the windowing layer at start-up: the display counter, the
// position in screen pixels and the widget under it. Tests install scripted services.
class QTE_CursorService
{
public:
    virtual ~QTE_CursorService() = default;
    // Raises (show) or lowers (hide) the display counter by one and returns its new value; the
    // cursor is visible while the counter is 0 or more.
    virtual int ShowCursor(bool show) = 0;
    // The cursor's screen position.
    virtual void GetPos(int& x, int& y) const = 0;
    virtual void SetPos(int x, int y) = 0;
    // The widget under the cursor (a QWidget of the windowing layer); null over none of the program's.
    virtual const void* WidgetUnderCursor() const = 0;
};

void QTE_SetCursorService(QTE_CursorService* service);

// Drives the display counter to exactly 1 (show) or exactly -1 (hide), however unbalanced earlier
// calls were. Does nothing while no cursor service is set.
void QTE_ShowCursor(bool show);
// The cursor's screen position; (0, 0) while no cursor service is set.
void QTE_GetCursorPos(int& x, int& y);
// Moves the cursor; nothing while no cursor service is set.
void QTE_SetCursorPos(int x, int y);
// Null while no cursor service is set.
const void* QTE_WidgetUnderCursor();
