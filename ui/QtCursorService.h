#pragma once

#include "core/Cursor.h"

// The cursor through the framework: its position, the widget under it, and hiding by an override
// cursor while the display counter is below 0.
class QTE_QtCursorService : public QTE_CursorService
{
public:
    int ShowCursor(bool show) override;
    void GetPos(int& x, int& y) const override;
    void SetPos(int x, int y) override;
    const void* WidgetUnderCursor() const override;

private:
    int m_iCounter = 0;
};
