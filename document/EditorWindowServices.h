#pragma once

class QTE_Document;
class QTE_MapFace;
class QTE_TerrainFace;

// What the map objects, the pick and the tools reach of the shell's editing windows besides the entity
// windows: the face texture window, the terrain editor window with the terrain tool's sub-tool it
// drives, and the vertex tool's scale window. The main window installs its implementation with
// QTE_SetEditorWindowServices; until then, and in tests, the base answers: every window hidden, the
// default terrain resolution, radius 16 and power 32, no face chosen, no sub-tool, a scale of 1;
// the windows' calls do nothing.
class QTE_EditorWindowServices
{
public:
    // The terrain tool's vertex-lock sub-tool: terrain draws the lock marks while it is active.
    static constexpr int TERRAIN_SUBTOOL_VERTEX_LOCK = 3;

    virtual ~QTE_EditorWindowServices() = default;

    // The face texture window is shown.
    virtual bool TextureWindowVisible() const;
    // The face texture window shows the face's texture parameters.
    virtual void LoadFromFace(QTE_MapFace* face);
    // Undo or redo put back faces of a brush of the document: the face texture window shows the values
    // of the faces it lists now.
    virtual void FacesReplaced(QTE_Document* document);
    // The terrain editor window is shown.
    virtual bool TerrainEditorVisible() const;
    // The terrain editor window's resolution field.
    virtual int TerrainResolution() const;
    // The face the terrain editor window edits; null when none.
    virtual QTE_TerrainFace* TerrainEditedFace() const;
    // The terrain editor window forgets its face (its brush is leaving the document).
    virtual void ClearTerrainEditedFace();
    // The id of the terrain tool's active sub-tool; 0 when none.
    virtual int TerrainSubToolId() const;
    // The vertex tool's scale window is shown: the selected brushes preview its factor.
    virtual bool ScaleFormVisible() const;
    // Runs the scale window modally: the factor chosen, 1 when cancelled.
    virtual float RunScaleForm();
    // The terrain editor window shows or closes, as the terrain tool is switched on or off.
    virtual void ShowTerrainEditor();
    virtual void CloseTerrainEditor();
    // The terrain editor window edits that face (marked chosen) instead of the one before.
    virtual void SetTerrainEditedFace(QTE_TerrainFace* face);
    // The terrain editor window's radius and power track bars, positions 1..128.
    virtual int TerrainRadius() const;
    virtual int TerrainPower() const;
    // The document is being destroyed, its objects without being removed one by one: the windows let
    // go of the objects of that document they hold.
    virtual void DocumentDestroyed(QTE_Document* document);
};

// Null restores the base services.
void QTE_SetEditorWindowServices(QTE_EditorWindowServices* services);
QTE_EditorWindowServices* QTE_GetEditorWindowServices();
