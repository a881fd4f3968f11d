#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"

void QTE_Document::ApplyTextureToSelection(QTE_DocTexture* texture)
{
    for (QTE_SelectableObject* object : m_Selection)
    {
        if (object->Classify() != SO_BRUSH)
            return;
        for (QTE_MapFace* face : static_cast<QTE_BrushObject*>(object)->m_Faces)
            face->SetTexture(texture);
    }
    RequestRedraw();
}
