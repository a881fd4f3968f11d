#pragma once

#include "views/Tool.h"

// The select tool: picks, drags the selection box and moves what it holds.
class QTE_ToolSelect : public QTE_Tool
{
public:
    static constexpr int ID = 1;

    QTE_ToolSelect() : QTE_Tool("DocCommands.Tools.Select") {}
    int GetID() override { return ID; }
};
