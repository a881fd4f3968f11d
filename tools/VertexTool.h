#pragma once

#include "views/Tool.h"

// The vertex tool: moves the vertices and edges of the selected brushes.
class QTE_VertexTool : public QTE_Tool
{
public:
    static constexpr int ID = 5;

    int GetID() override { return ID; }
};
