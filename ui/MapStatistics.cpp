/*
 * Builds the statistics window's figures in one pass over each document list. The object list
 * yields entities and brushes, and the terrain list yields terrains. The texture list yields pixel
 * totals, and the plug-ins' category list yields the names. Last comes the map information record,
 * read after its editing time is brought up to date. Two formatters turn the pixel total and the
 * milliseconds into the text shown.
 */
#include "ui/MapStatistics.h"

#include "core/DocTexture.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/StatManager.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "plugin_host/RenderHostSlots.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "ui/DisplayText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// 2^20 pixels show as "1.00": 3,145,728 pixels give "3.00".
constexpr double PIXELS_PER_MEGA = 1048576.0;
constexpr uint32_t MS_PER_HOUR = 3600000;
constexpr uint32_t SECONDS_PER_HOUR = 3600;

// A text field of a record, which a damaged file may leave without its terminator.
QString FieldText(const char* field, size_t size)
{
    // strnlen stops at size, so a field with no terminator gives at most size characters instead
    // of running past the record.
    return QTE_DisplayText(std::string(field, strnlen(field, size)).c_str());
}
} // namespace

QTE_MapStatistics QTE_ComputeMapStatistics(QTE_Document* document)
{
    QTE_MapStatistics stats;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        // The world entity is the map itself, neither a point nor a brush entity.
        if (object == document->m_pWorldspawn)
            continue;
        const int kind = object->Classify();
        if (kind == SO_ENTITY)
        {
            // A non-zero point kind counts as a point entity; zero counts as a brush entity.
            if (static_cast<QTE_Entity*>(object)->PointKind() != 0)
                ++stats.pointEnts;
            else
                ++stats.brushEnts;
        }
        else if (kind == SO_BRUSH)
        {
            const auto* brush = static_cast<QTE_BrushObject*>(object);
            ++stats.brushes;
            stats.brushFaces += static_cast<int32_t>(brush->m_Faces.count);
            // Vertices are summed face by face, so a corner shared by three faces adds three.
            for (const QTE_MapFace* face : brush->m_Faces)
                stats.brushVerts += face->m_iVertexCount;
        }
    }

    stats.terrains = document->m_TerrainBrushes.count;
    // Terrain faces are not walked: each terrain brush counts as FACE_COUNT faces.
    stats.terrainFaces = stats.terrains * static_cast<uint32_t>(QTE_TerrainBrush::FACE_COUNT);
    for (QTE_SelectableObject* object : document->m_TerrainBrushes)
    {
        // Only the first face's grid vertices are counted, and a terrain whose first face is null
        // adds none.
        const QTE_TerrainFace* top = static_cast<QTE_TerrainBrush*>(object)->m_pFaces[0];
        if (top)
            stats.terrainVerts += static_cast<int32_t>(top->m_GridVertices.count);
    }

    stats.uniqueTextures = static_cast<uint32_t>(document->m_Textures.size());
    for (const QTE_DocTexture* texture : document->m_Textures)
        stats.texturePixels +=
            static_cast<uint64_t>(texture->Width()) * static_cast<uint64_t>(texture->Height());
    // The same list the plug-ins are handed.
    const MiniVector<qte_textures_category_s*>* categories = QTE_pApi_GetDocumentWads(document);
    for (const qte_textures_category_s* category : *categories)
        stats.categories.append(FieldText(category->name, sizeof(category->name)));

    QTE_StatManager* record = document->m_pStatManager;
    // This must come before StoreViews; otherwise the record would show the time as of the last
    // accumulation.
    record->AccumulateEditTime();
    const ExchangeMapInfo* info = record->StoreViews();
    stats.source = FieldText(info->source, sizeof(info->source));
    // A time below zero comes only from a damaged record: its bits are read as the count they hold.
    stats.editTimeMs = static_cast<uint32_t>(info->editTime);
    return stats;
}

QString QTE_TextureMemoryText(uint64_t pixels)
{
    char text[64];
    // Two decimals of 2^20-pixel units, e.g. 1,572,864 pixels → "1.50".
    snprintf(text, sizeof(text), "%0.2f", static_cast<double>(pixels) / PIXELS_PER_MEGA);
    return QString::fromLatin1(text) + QString::fromUtf8(" Мб.");
}

QString QTE_EditTimeText(uint32_t ms)
{
    // Hours come straight from ms and never wrap: 3,725,000 ms → seconds 3725 → hours 1, minutes
    // 125 / 60 = 2, seconds 5 → "01:02:05".
    const uint32_t seconds = ms / 1000;
    char text[64];
    snprintf(text, sizeof(text), "%02u:%02u:%02u", ms / MS_PER_HOUR, (seconds % SECONDS_PER_HOUR) / 60,
             seconds % 60);
    return QString::fromLatin1(text);
}
