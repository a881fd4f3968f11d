/*
 * Clears the terrain editor's edited face when the given object owns it; a face with any other
 * owner is left as it is.
 */
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"

void QTE_Document::ReleaseTerrainEditorFace(QTE_SelectableObject* object)
{
    QTE_EditorWindowServices* windows = QTE_GetEditorWindowServices();
    QTE_TerrainFace* edited = windows->TerrainEditedFace();
    if (edited && edited->m_pOwner == object)
        windows->ClearTerrainEditedFace();
}
