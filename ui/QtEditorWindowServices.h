#pragma once

#include "document/EditorWindowServices.h"

// The shell's editing windows as the map objects and tools reach them; the main window installs it
// while it exists. What it does not override keeps the base's behaviour.
class QTE_QtEditorWindowServices : public QTE_EditorWindowServices
{
public:
    // The face texture window (qteTextureApplication), while it exists.
    bool TextureWindowVisible() const override;
    void LoadFromFace(QTE_MapFace* face) override;
    void FacesReplaced(QTE_Document* document) override;
    bool ScaleFormVisible() const override;
    float RunScaleForm() override;
    // The terrain editor window (qteTerrainEditor), while it exists.
    bool TerrainEditorVisible() const override;
    int TerrainResolution() const override;
    QTE_TerrainFace* TerrainEditedFace() const override;
    void ClearTerrainEditedFace() override;
    // The active document window's terrain tool's sub-tool.
    int TerrainSubToolId() const override;
    void ShowTerrainEditor() override;
    void CloseTerrainEditor() override;
    void SetTerrainEditedFace(QTE_TerrainFace* face) override;
    int TerrainRadius() const override;
    int TerrainPower() const override;
    // The terrain editor, face texture and entity properties windows let go of that document's objects.
    void DocumentDestroyed(QTE_Document* document) override;
};
