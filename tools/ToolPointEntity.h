#pragma once

#include "views/Tool.h"

// The point-entity tool: places entities of the chosen class.
class QTE_ToolPointEntity : public QTE_Tool
{
public:
    static constexpr int ID = 7;

    QTE_ToolPointEntity() : QTE_Tool("DocCommands.Tools.PointEntity") {}
    int GetID() override { return ID; }
};
