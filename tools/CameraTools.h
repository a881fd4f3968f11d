#pragma once

#include "views/Tool.h"

// The camera tool: turns or flies the 3D camera with the captured mouse. The document windows switch
// their own camera navigation on when it is chosen, so only a caller that makes it the active tool
// reaches it.
class QTE_CameraTool : public QTE_Tool
{
public:
    static constexpr int ID = 2;

    int GetID() override { return ID; }
    // In a 3D view the viewport captures the mouse where the cursor is; the middle button flies the
    // camera along the view and is handled, the others leave the camera's mode as it is. 2D views
    // ignore presses.
    bool OnMouseDown(int button, bool doubleClick) override;
    // The capture ends and the camera turns again; handled.
    bool OnMouseUp(int button) override;
};

// The magnify tool: zooms the view under the cursor by clicks, keeping the point under the cursor.
class QTE_MagnifyTool : public QTE_Tool
{
public:
    static constexpr int ID = 3;

    int GetID() override { return ID; }
    // Left one step in, right one step out, middle back to zoom 1; never handled.
    bool OnMouseDown(int button, bool doubleClick) override;
};
