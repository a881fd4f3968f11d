#include "persistence/MapStorageServices.h"

#include "document/Document.h"
#include "document/SelectableObject.h"
#include "persistence/SerializeHelper.h"
#include "persistence/SerializerRegistry.h"

QTE_MapStorageServices::QTE_MapStorageServices()
{
    QTE_SetWireframeColourAccess(this);
}

QTE_MapStorageServices::~QTE_MapStorageServices()
{
    if (QTE_GetWireframeColourAccess() == this)
        QTE_SetWireframeColourAccess(nullptr);
}

bool QTE_MapStorageServices::Serialize(QTE_Document* document, const char* path, QTE_Serializer* serializer)
{
    bool written = QTE_SerializeHelper(document).Serialize(path, serializer);
    ForgetBrushes();
    return written;
}

bool QTE_MapStorageServices::DeSerialize(QTE_Document* document, const char* path, QTE_Serializer* serializer)
{
    bool read = QTE_SerializeHelper(document).DeSerialize(path, serializer);
    ForgetBrushes();
    return read;
}

QTE_Serializer* QTE_MapStorageServices::FindSerializerByUID(uint32_t uid)
{
    return QTE_FindSerializerByUID(uid);
}

void QTE_MapStorageServices::ForgetBrushes()
{
    m_pBrushesDocument = nullptr;
    m_Brushes.clear();
}

std::vector<QTE_WireframeColour> QTE_MapStorageServices::Collect(QTE_Document* document)
{
    std::vector<QTE_WireframeColour> colours;
    int32_t index = 0;
    for (QTE_SelectableObject* brush : BrushesOf(document))
        colours.push_back({index++, QTE_WIREFRAME_BRUSH, brush->m_vColor});
    index = 0;
    for (QTE_SelectableObject* terrain : document->m_TerrainBrushes)
        colours.push_back({index++, QTE_WIREFRAME_TERRAIN_BRUSH, terrain->m_vColor});
    return colours;
}

void QTE_MapStorageServices::Apply(QTE_Document* document, const QTE_WireframeColour& colour)
{
    if (colour.index < 0)
        return;
    size_t index = static_cast<size_t>(colour.index);
    if (colour.kind == QTE_WIREFRAME_TERRAIN_BRUSH)
    {
        if (index < document->m_TerrainBrushes.count)
            document->m_TerrainBrushes[index]->m_vColor = colour.colour;
        return;
    }
    const std::vector<QTE_SelectableObject*>& brushes = BrushesOf(document);
    if (index < brushes.size())
        brushes[index]->m_vColor = colour.colour;
}

const std::vector<QTE_SelectableObject*>& QTE_MapStorageServices::BrushesOf(QTE_Document* document)
{
    if (document != m_pBrushesDocument || document->m_Objects.count != m_uBrushesObjectCount ||
        document->m_iLastObjectId != m_iBrushesLastId)
    {
        m_Brushes.clear();
        for (QTE_SelectableObject* object : document->m_Objects)
        {
            if (object->Classify() == SO_BRUSH)
                m_Brushes.push_back(object);
        }
        m_pBrushesDocument = document;
        m_uBrushesObjectCount = document->m_Objects.count;
        m_iBrushesLastId = document->m_iLastObjectId;
    }
    return m_Brushes;
}
