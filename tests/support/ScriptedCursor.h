#pragma once

#include "core/Cursor.h"

// The cursor as a test scripts it: installed for its lifetime, it counts the display calls, keeps the
// position the test or the code sets and answers the widget the test puts under it.
struct ScriptedCursor : QTE_CursorService
{
    int counter = 0;
    int calls = 0;
    int x = 0;
    int y = 0;
    const void* widget = nullptr;

    explicit ScriptedCursor(int initialCounter = 0) : counter(initialCounter) { QTE_SetCursorService(this); }
    ~ScriptedCursor() override { QTE_SetCursorService(nullptr); }
    ScriptedCursor(const ScriptedCursor&) = delete;
    ScriptedCursor& operator=(const ScriptedCursor&) = delete;

    int ShowCursor(bool show) override
    {
        ++calls;
        return counter += show ? 1 : -1;
    }
    void GetPos(int& outX, int& outY) const override
    {
        outX = x;
        outY = y;
    }
    void SetPos(int newX, int newY) override
    {
        x = newX;
        y = newY;
    }
    const void* WidgetUnderCursor() const override { return widget; }
    bool Visible() const { return counter >= 0; }
};
