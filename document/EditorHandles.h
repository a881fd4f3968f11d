#pragma once

#include "document/SelectableObject.h"

// The editor-only objects every document makes beside the map. The views layer gives them their
// drawing; here they are what the document lists, ids and hides.

// The rotate and scale manipulator at the box centre.
class QTE_3DGizmo : public QTE_SelectableObject
{
public:
    int Classify() override { return SO_GIZMO_HANDLE; }
};

// One of the clip tool's two line ends.
class QTE_GenericGizmoHandle : public QTE_SelectableObject
{
public:
    int Classify() override { return SO_GIZMO_HANDLE; }
};

// The frame that catches clicks on the box gizmo; visible together with it.
class QTE_GizmoClickDetectionFrame : public QTE_SelectableObject
{
};

// A vertex or edge handle of the vertex tool; brushes place and draw them.
class QTE_Vertex3DTransformHandle : public QTE_SelectableObject
{
};
