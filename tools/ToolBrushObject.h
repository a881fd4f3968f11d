#pragma once

#include "views/Tool.h"

// The brush tool: draws out the box of a new object.
class QTE_ToolBrushObject : public QTE_Tool
{
public:
    static constexpr int ID = 4;

    QTE_ToolBrushObject() : QTE_Tool("DocCommands.Tools.BrushObject") {}
    int GetID() override { return ID; }
};
