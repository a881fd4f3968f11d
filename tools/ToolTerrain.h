#pragma once

#include "tools/TerrainSubTools.h"
#include "tools/TextureProjector.h"
#include "views/Tool.h"

#include <memory>
#include <vector>

class QTE_Document;
class QTE_SelectableObject;
class QTE_TerrainTransformAction;

// The terrain tool: creates terrain brushes from the box gizmo and, with the terrain editor window,
// sculpts the grid of the face that window edits. A picture projected onto that face marks the area
// under the cursor; the active sub-tool changes the grid in every frame while a button is held, and
// what one stroke (press to release) changed is one history step.
class QTE_ToolTerrain : public QTE_Tool
{
public:
    static constexpr int ID = 8;
    // Sub-tool 1: none, the tool only picks faces.
    static constexpr int SUBTOOL_NONE = 1;

    // The sub-tools raise/lower and vertex lock, none active.
    QTE_ToolTerrain();
    ~QTE_ToolTerrain() override;

    int GetID() override { return ID; }
    // Every press holds the button. With the window shown and a sub-tool active the press goes to the
    // sub-tool (false). Otherwise middle in a 2D view pans with the captured mouse; left picks for
    // OnPickResult; the rest answer false.
    bool OnMouseDown(int button, bool doubleClick) override;
    // Lets the button go, tells the sub-tool and ends the box's drag; false.
    bool OnMouseUp(int button) override;
    // Enter makes a terrain brush of the box, Esc chooses the select tool; true for both.
    bool OnKeyDown(int virtualKey) override;
    // As the select tool: 2D pans, 3D hands the motion to the 3D gizmo while the box shows.
    bool OnMouseMove(const Vector& delta) override;
    // The projector takes the area picture and the terrain editor window shows.
    void OnActivate() override;
    // The terrain editor window closes; no sub-tool stays pressed.
    void OnDeactivate() override;
    // The box is a new terrain's; the tool boxes only a terrain it picks itself.
    bool BoxesTheSelection() const override { return false; }
    // The picture on the edited face when it is of the document, then the active sub-tool's application.
    void RenderScene(QTE_Document& document) override;
    // A button held in the window's views is let go; the window whose tool this is takes the sub-tool
    // along.
    void ReleaseWindow(const TQteDocumentWindow& window) override;
    // While a button is held.
    bool IsBusy() override { return m_bButtonHeld; }

    // 1 makes no sub-tool active; another id, the first sub-tool with it. Any other id ends the
    // process.
    void Select_Tool(int id);
    // A terrain brush filling the document's box gizmo, with the document's current texture, one history
    // step; the box hides. A box thinner than 1 unit on an axis makes nothing, with the message box "Область
    // пуста!".
    void CreateTerrainBrush(QTE_Document* document);
    // The left-button pick's result in the viewport it was queued for: a terrain brush is selected
    // (window hidden) or its face under the cursor edited (window shown); anything else but a gizmo
    // handle clears the selection and the edited face and starts a new box (2D) or mouse look (3D).
    void OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked);

    // The active sub-tool; null for none.
    QTE_TerrainToolSubTool* ActiveSubTool() const { return m_pActiveSubTool; }
    QTE_TextureProjector& Projector() { return m_Projector; }

private:
    // The terrain whose face the window edits, as the stroke begins on it.
    struct Stroke
    {
        QTE_Document* document = nullptr;
        std::unique_ptr<QTE_TerrainTransformAction> shape;
    };

    void ReleaseButtons();
    void BeginStroke();
    // The stroke's change of the terrain onto its map's history; a stroke that changed nothing saved
    // leaves none.
    void EndStroke();

    Stroke m_Stroke;

    bool m_bButtonHeld = false;
    QTE_TextureProjector m_Projector;
    std::vector<std::unique_ptr<QTE_TerrainToolSubTool>> m_SubTools;
    QTE_TerrainToolSubTool* m_pActiveSubTool = nullptr;
};
