#pragma once

#include "document/EntityNode.h"

// A canvas for nodes that are shown nowhere: no cursor, no link drag, nothing to forget.
struct NullEntityGraphCanvas : QTE_EntityGraphCanvas
{
    Vector CursorCanvasPoint() const override { return Vector(); }
    QTE_EGSocket* DraggedSocket() const override { return nullptr; }
    void SetDraggedSocket(QTE_EGSocket*) override {}
    void NodeSocketsGoing(QTE_EntityNode*) override {}
    void NodeDestroyed(QTE_EntityNode*) override {}
};
