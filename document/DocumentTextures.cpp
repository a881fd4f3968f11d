/*
 * Applies a texture to the faces of the selected brushes as one recorded face edit. It keeps the
 * seamless-copy source face as a brush id and face index rather than a pointer, and resolves it
 * again on every read.
 */
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/FaceTextureEdit.h"
#include "document/MapFace.h"

void QTE_Document::ApplyTextureToSelection(QTE_DocTexture* texture)
{
    // The brushes before the first selected object that is not one.
    std::vector<QTE_BrushObject*> brushes;
    for (QTE_SelectableObject* object : m_Selection)
    {
        if (object->Classify() != SO_BRUSH)
            break;
        brushes.push_back(static_cast<QTE_BrushObject*>(object));
    }
    QTE_RecordFaceEdit(this, brushes,
                       [&brushes, texture]
                       {
                           for (QTE_BrushObject* brush : brushes)
                           {
                               for (QTE_MapFace* face : brush->m_Faces)
                                   face->SetTexture(texture);
                           }
                       });
    if (brushes.size() == m_Selection.count)
        RequestRedraw();
}

QTE_MapFace* QTE_Document::SeamlessCopySource() const
{
    // Id 0 means no source; SetSeamlessCopySource stores it whenever the face cannot be found on a
    // brush.
    if (m_iSeamlessSourceBrush == 0)
        return nullptr;
    // Looking the brush up again by id means a brush that can no longer be found yields null, not
    // a stale face.
    QTE_SelectableObject* object = FindObjectById(m_iSeamlessSourceBrush);
    if (!object || object->Role() != RO_LEVEL_OBJECT || object->Classify() != SO_BRUSH)
        return nullptr;
    const MiniVector<QTE_MapFace*>& faces = static_cast<QTE_BrushObject*>(object)->m_Faces;
    const int32_t index = m_iSeamlessSourceFace;
    // The index is checked against the current face count, since the brush may now have fewer
    // faces than when it was stored.
    return index >= 0 && static_cast<uint32_t>(index) < faces.count ? faces[index] : nullptr;
}

void QTE_Document::SetSeamlessCopySource(const QTE_MapFace* face)
{
    // Both fields are cleared first, so a null face, a non-brush owner or a face missing from its
    // owner's list leaves no source.
    m_iSeamlessSourceBrush = 0;
    m_iSeamlessSourceFace = -1;
    QTE_SelectableObject* owner = face ? face->m_pOwner : nullptr;
    if (!owner || owner->Classify() != SO_BRUSH)
        return;
    const MiniVector<QTE_MapFace*>& faces = static_cast<QTE_BrushObject*>(owner)->m_Faces;
    for (uint32_t i = 0; i < faces.count; ++i)
    {
        if (faces[i] == face)
        {
            m_iSeamlessSourceBrush = owner->m_iObjectId;
            m_iSeamlessSourceFace = static_cast<int32_t>(i);
            return;
        }
    }
}
