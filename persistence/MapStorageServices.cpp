/*
 * Implements the document services by handing each save and load to a serialize helper made for
 * that call, and serializer lookups to the registry. As wireframe colour access it matches colours
 * to objects by position: the n-th brush in the object list, or the n-th terrain brush, each
 * counted from zero. Collect and Apply build the brush list the same way, so colours collected by
 * one land on the same brushes in the other as long as the object order does not change.
 */
#include "persistence/MapStorageServices.h"

#include "document/Document.h"
#include "document/SelectableObject.h"
#include "persistence/SerializeHelper.h"
#include "persistence/SerializerRegistry.h"
#include "persistence/TqmSerializer.h"

QTE_MapStorageServices::QTE_MapStorageServices()
{
    // Each new instance takes over as the colour access, so the last one constructed wins.
    QTE_SetWireframeColourAccess(this);
}

QTE_MapStorageServices::~QTE_MapStorageServices()
{
    // The access is cleared only while it still points here, so destroying an older instance
    // leaves a newer one installed.
    if (QTE_GetWireframeColourAccess() == this)
        QTE_SetWireframeColourAccess(nullptr);
}

namespace
{
// The brushes of the document's object list in order: a brush's colour index is its position here.
std::vector<QTE_SelectableObject*> BrushesOf(QTE_Document* document)
{
    std::vector<QTE_SelectableObject*> brushes;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() == SO_BRUSH)
            brushes.push_back(object);
    }
    return brushes;
}
} // namespace

bool QTE_MapStorageServices::Serialize(QTE_Document* document, const char* path, QTE_Serializer* serializer)
{
    return QTE_SerializeHelper(document).Serialize(path, serializer);
}

bool QTE_MapStorageServices::DeSerialize(QTE_Document* document, const char* path, QTE_Serializer* serializer)
{
    return QTE_SerializeHelper(document).DeSerialize(path, serializer);
}

QTE_Serializer* QTE_MapStorageServices::FindSerializerByUID(uint32_t uid)
{
    return QTE_FindSerializerByUID(uid);
}

bool QTE_MapStorageServices::IsOwnFormat(const char* path, QTE_Serializer* serializer)
{
    // Without a serializer, one is looked up from the path's mask. The format counts as its own
    // only when the serializer is a QTE_TqmSerializer, so a failed lookup answers false.
    if (!serializer)
        serializer = QTE_FindSerializerByMask(QTE_SerializerMaskOfPath(path).c_str());
    return dynamic_cast<QTE_TqmSerializer*>(serializer) != nullptr;
}

std::vector<QTE_WireframeColour> QTE_MapStorageServices::Collect(QTE_Document* document)
{
    std::vector<QTE_WireframeColour> colours;
    // Records saved without a document have no wireframe colours.
    if (!document)
        return colours;
    // Brushes and terrain brushes are numbered separately, each from 0, and the kind field tells
    // them apart.
    int32_t index = 0;
    for (QTE_SelectableObject* brush : BrushesOf(document))
        colours.push_back({index++, QTE_WIREFRAME_BRUSH, brush->m_vColor});
    index = 0;
    for (QTE_SelectableObject* terrain : document->m_TerrainBrushes)
        colours.push_back({index++, QTE_WIREFRAME_TERRAIN_BRUSH, terrain->m_vColor});
    return colours;
}

void QTE_MapStorageServices::Apply(QTE_Document* document, const std::vector<QTE_WireframeColour>& colours)
{
    if (!document)
        return;
    const std::vector<QTE_SelectableObject*> brushes = BrushesOf(document);
    for (const QTE_WireframeColour& colour : colours)
    {
        // A negative index, or one past the current objects, is skipped. Any kind other than
        // terrain brush is treated as a brush.
        if (colour.index < 0)
            continue;
        size_t index = static_cast<size_t>(colour.index);
        if (colour.kind == QTE_WIREFRAME_TERRAIN_BRUSH)
        {
            if (index < document->m_TerrainBrushes.count)
                document->m_TerrainBrushes[index]->m_vColor = colour.colour;
        }
        else if (index < brushes.size())
            brushes[index]->m_vColor = colour.colour;
    }
}
