#pragma once

class QTE_Document;

// The active editing tool of a document window, as the document reaches it. The views' tool base
// derives from it.
class QTE_DocumentTool
{
public:
    virtual ~QTE_DocumentTool() = default;

    // Whether a pick may select objects of that SO_* kind.
    virtual bool CanPick(int /*kind*/) { return true; }
    // Draws the tool's world-space part at the end of every frame of that document.
    virtual void RenderScene(QTE_Document& /*document*/) {}
    // The box gizmo (and the 3D arrows on it) shows around the selected objects while the tool is
    // chosen; false for a tool that shows the selection its own way.
    virtual bool BoxesTheSelection() const { return true; }
};
