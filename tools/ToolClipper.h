#pragma once

#include "views/Tool.h"

// The clipper tool: cuts the selected brushes along a line.
class QTE_ToolClipper : public QTE_Tool
{
public:
    static constexpr int ID = 6;

    int GetID() override { return ID; }
};
