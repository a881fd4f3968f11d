#pragma once

#include "views/Tool.h"

// The camera tool: the document windows only switch their camera navigation on for it.
class QTE_CameraTool : public QTE_Tool
{
public:
    static constexpr int ID = 2;

    int GetID() override { return ID; }
};

// The magnify tool: zooms the 2D view under the cursor.
class QTE_MagnifyTool : public QTE_Tool
{
public:
    static constexpr int ID = 3;

    int GetID() override { return ID; }
};
