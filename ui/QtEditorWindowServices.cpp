/*
 * Routes the map objects' and tools' window requests to the shell's global editing windows. Each
 * method checks that its window pointer is set, and otherwise does nothing or falls back to the
 * base class's answer. The terrain getters read the editor's controls directly. DocumentDestroyed
 * sends one notice to the terrain, texture, properties and replace-texture windows, so that none
 * keeps pointers into the destroyed document.
 */
#include "ui/QtEditorWindowServices.h"

#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tools/ToolInput.h"
#include "tools/ToolTerrain.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteScaleForm.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "views/DocumentWindow.h"

#include <QSlider>
#include <QSpinBox>

bool QTE_QtEditorWindowServices::TextureWindowVisible() const
{
    return qteTextureApplication && qteTextureApplication->isVisible();
}

void QTE_QtEditorWindowServices::LoadFromFace(QTE_MapFace* face)
{
    if (qteTextureApplication && face)
        qteTextureApplication->LoadFromFace(face);
}

void QTE_QtEditorWindowServices::FacesReplaced(QTE_Document* document)
{
    // ShowListedFace runs only while the texture window is shown; a hidden window gets no update
    // from this call.
    if (qteTextureApplication && qteTextureApplication->isVisible())
        qteTextureApplication->ShowListedFace(document);
}

bool QTE_QtEditorWindowServices::ScaleFormVisible() const
{
    return qteScaleForm && qteScaleForm->isVisible();
}

float QTE_QtEditorWindowServices::RunScaleForm()
{
    return qteScaleForm ? qteScaleForm->Execute() : 1.0f;
}

bool QTE_QtEditorWindowServices::TerrainEditorVisible() const
{
    return qteTerrainEditor && qteTerrainEditor->isVisible();
}

int QTE_QtEditorWindowServices::TerrainResolution() const
{
    // The terrain values are read from the editor's controls at the moment of the call. Without
    // the editor, the base class's values are returned.
    return qteTerrainEditor ? qteTerrainEditor->seTerrainResolution->value()
                            : QTE_EditorWindowServices::TerrainResolution();
}

QTE_TerrainFace* QTE_QtEditorWindowServices::TerrainEditedFace() const
{
    return qteTerrainEditor ? qteTerrainEditor->editedFace : nullptr;
}

void QTE_QtEditorWindowServices::ClearTerrainEditedFace()
{
    if (qteTerrainEditor)
        qteTerrainEditor->editedFace = nullptr;
}

int QTE_QtEditorWindowServices::TerrainSubToolId() const
{
    TQteDocumentWindow* window = QTE_ActiveDocumentWindow();
    // Returns 0 when there is no active document window or no active tool, or when the active tool
    // is not the terrain tool. The ID check is what makes the static_cast below valid.
    if (!window || !window->m_pActiveTool || window->m_pActiveTool->GetID() != QTE_ToolTerrain::ID)
        return 0;
    QTE_TerrainToolSubTool* subTool = static_cast<QTE_ToolTerrain*>(window->m_pActiveTool)->ActiveSubTool();
    return subTool ? subTool->GetID() : 0;
}

void QTE_QtEditorWindowServices::ShowTerrainEditor()
{
    if (qteTerrainEditor)
        qteTerrainEditor->show();
}

void QTE_QtEditorWindowServices::CloseTerrainEditor()
{
    if (qteTerrainEditor)
        qteTerrainEditor->close();
}

void QTE_QtEditorWindowServices::SetTerrainEditedFace(QTE_TerrainFace* face)
{
    if (qteTerrainEditor)
        qteTerrainEditor->SetEditedFace(face);
}

int QTE_QtEditorWindowServices::TerrainRadius() const
{
    return qteTerrainEditor ? qteTerrainEditor->tbToolRadius->value()
                            : QTE_EditorWindowServices::TerrainRadius();
}

int QTE_QtEditorWindowServices::TerrainPower() const
{
    return qteTerrainEditor ? qteTerrainEditor->tbToolPow->value() : QTE_EditorWindowServices::TerrainPower();
}

void QTE_QtEditorWindowServices::DocumentDestroyed(QTE_Document* document)
{
    const QTE_TerrainFace* face = TerrainEditedFace();
    // The edited face is cleared only when its owner belongs to the destroyed document; a face
    // owned by another open document stays.
    if (face && face->m_pOwner && face->m_pOwner->m_pDocument == document)
        ClearTerrainEditedFace();
    if (qteTextureApplication)
        qteTextureApplication->DocumentDestroyed(document);
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->DocumentDestroyed(document);
    if (qteReplaceTextureForm)
        qteReplaceTextureForm->DocumentDestroyed(document);
}
