/*
 * Holds the fallback answers of the editor-window services and the one pointer through which they
 * are reached. A file-local base instance answers until another implementation is installed, so
 * the getter has an object to return from program start.
 */
#include "document/EditorWindowServices.h"

#include "core/EditorOptions.h"

namespace
{
QTE_EditorWindowServices g_baseServices;
// Starting at the base instance means QTE_GetEditorWindowServices never returns null, even before
// any window installs its own.
QTE_EditorWindowServices* g_services = &g_baseServices;
} // namespace

bool QTE_EditorWindowServices::TextureWindowVisible() const
{
    return false;
}

void QTE_EditorWindowServices::LoadFromFace(QTE_MapFace*) {}

void QTE_EditorWindowServices::FacesReplaced(QTE_Document*) {}

bool QTE_EditorWindowServices::TerrainEditorVisible() const
{
    return false;
}

int QTE_EditorWindowServices::TerrainResolution() const
{
    // The window takes the option each time it is shown.
    return EditorOptions.m_iDefTerrainBrushResoulution;
}

QTE_TerrainFace* QTE_EditorWindowServices::TerrainEditedFace() const
{
    return nullptr;
}

void QTE_EditorWindowServices::ClearTerrainEditedFace() {}

int QTE_EditorWindowServices::TerrainSubToolId() const
{
    return 0;
}

bool QTE_EditorWindowServices::ScaleFormVisible() const
{
    return false;
}

float QTE_EditorWindowServices::RunScaleForm()
{
    // A factor of 1 leaves the selected brushes at their size.
    return 1.0f;
}

void QTE_EditorWindowServices::ShowTerrainEditor() {}

void QTE_EditorWindowServices::CloseTerrainEditor() {}

void QTE_EditorWindowServices::SetTerrainEditedFace(QTE_TerrainFace*) {}

int QTE_EditorWindowServices::TerrainRadius() const
{
    // The track bars' initial positions.
    return 16;
}

int QTE_EditorWindowServices::TerrainPower() const
{
    return 32;
}

void QTE_EditorWindowServices::DocumentDestroyed(QTE_Document*) {}

void QTE_SetEditorWindowServices(QTE_EditorWindowServices* services)
{
    // Null falls back to the base instance rather than storing null; nothing here deletes an
    // installed object.
    g_services = services ? services : &g_baseServices;
}

QTE_EditorWindowServices* QTE_GetEditorWindowServices()
{
    return g_services;
}
