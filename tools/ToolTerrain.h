#pragma once

#include "views/Tool.h"

// The terrain tool: creates terrain brushes and sculpts their faces.
class QTE_ToolTerrain : public QTE_Tool
{
public:
    static constexpr int ID = 8;

    int GetID() override { return ID; }
};
