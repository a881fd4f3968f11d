#include "plugins/Dostrel/HlMapWriter.h"

#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "core/common/MiniVector.h"
#include "plugins/mapframe/MapEntityWriter.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextOutput.h"
#include "plugins/mapframe/MapWadList.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr int32_t MAX_ENGINE_FACES = 32;

void HlMapWriteFace(std::string& out, const ExchangeFace& face)
{
    MapFacePoints p;
    if (!MapFaceLinePoints(face, "HlMapWriteFace", &p))
        return;
    const ExchangeTextureBlock& t = face.texture;
    // ( x y z ) ( x y z ) ( x y z ) name [ ux uy uz ushift ] [ vx vy vz vshift ] rotation uscale vscale
    MapAppendFacePoints(out, p);
    MapAppendTextureName(out, t.texture);
    out += " [ ";
    QTE_AppendFixedListC(out, {t.uAxis[0], t.uAxis[1], t.uAxis[2], t.uShift});
    out += " ] [ ";
    QTE_AppendFixedListC(out, {t.vAxis[0], t.vAxis[1], t.vAxis[2], t.vShift});
    out += " ] ";
    QTE_AppendFixedListC(out, {t.rotation, t.uScale, t.vScale});
    out += '\n';
}

// A world brush, with its "// Brush" comment numbered from 1.
void sApi_WriteBrush(MapTextOutput& out, const MapExportBlocks& records, const ExchangeBrush& brush,
                     int* counter)
{
    if (MapWriteWorldBrush(out, records, brush, counter, HlMapWriteFace) &&
        brush.faceCount > MAX_ENGINE_FACES)
        PluginPrintf("sApi_WriteBrush(): num_faces > 32, движок первохалфы столько не тянет");
}

// The folders of the document's texture categories, joined with ";". A Windows path loses its drive
// ("C:"); any other path is kept whole.
std::string HlMapWadValue(void* document)
{
    std::string value;
    PluginApi* api = MapPlugin_Api();
    if (!api || !api->pApi_GetDocumentWads)
        return value;
    const MiniVector<qte_textures_category_s*>* wads = api->pApi_GetDocumentWads(document);
    if (!wads)
        return value;
    for (const qte_textures_category_s* category : *wads)
    {
        if (!category)
            continue;
        const char* path = category->path;
        size_t length = strnlen(path, sizeof(category->path));
        if (length == 0)
            continue;
        if (length >= 2 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        {
            path += 2;
            length -= 2;
        }
        value.append(path, length);
        value += ';';
    }
    if (!value.empty())
        value.pop_back();
    return value;
}

// The worldspawn's own "wad" value; empty without one. A list that fills its record and ends in a piece
// of a path was cut there: the piece is left out, since a compiler stops at a WAD it cannot open.
std::string OwnWadValue(const ExchangeEntity& worldspawn)
{
    for (int32_t p = 0; worldspawn.pairs && p < worldspawn.pairCount; ++p)
    {
        const ExchangeKeyValue& pair = worldspawn.pairs[p];
        if (strncmp(pair.key, "wad", sizeof(pair.key)) != 0)
            continue;
        char list[sizeof(pair.value)];
        QTE_BoundedCopyField(list, sizeof(list), pair.value, sizeof(pair.value));
        if (MapWadListLooksCut(list, sizeof(list)))
        {
            const char* piece = strrchr(list, ';');
            PluginPrintf("HlMapWriteWorldspawn(): список \"wad\" обрезан, обрывок пути \"%s\" не записан\n",
                         piece ? piece + 1 : list);
            MapKeepWholeWadEntries(list);
        }
        return list;
    }
    return {};
}

bool KeptInWorldspawn(const ExchangeKeyValue& pair)
{
    return strncmp(pair.key, "wad", sizeof(pair.key)) != 0 &&
           strncmp(pair.key, "mapversion", sizeof(pair.key)) != 0;
}

void HlMapWriteWorldspawn(MapTextOutput& out, const MapExportBlocks& records, int32_t worldspawn,
                          void* document)
{
    out.Text() += "{\n";
    if (worldspawn >= 0)
    {
        const ExchangeEntity& entity = records.entities[static_cast<size_t>(worldspawn)];
        for (int32_t p = 0; entity.pairs && p < entity.pairCount; ++p)
            if (KeptInWorldspawn(entity.pairs[p]))
                MapWritePair(out, entity.pairs[p]);
        out.Text() += "\"mapversion\" \"220\"\n";
    }
    else
    {
        std::string& text = out.Text();
        text += "\"classname\" \"worldspawn\"\n";
        text += "\"mapversion\" \"220\"\n";
        text += "\"MaxRange\" \"4096\" \n";
        text += "\"sounds\" \"1\" \n";
    }
    std::string wads = HlMapWadValue(document);
    // A map whose textures come from no loaded WAD keeps the list it came with.
    if (wads.empty() && worldspawn >= 0)
        wads = OwnWadValue(records.entities[static_cast<size_t>(worldspawn)]);
    std::string& text = out.Text();
    text += "\"wad\" \"";
    text += wads;
    text += "\"\n";
    out.EndLine();

    // The world's brushes: those of no entity and those of the worldspawn itself. Any other entity,
    // the first one included, writes its own brushes.
    int counter = 0;
    for (const ExchangeBrush& brush : records.brushes)
        if (brush.entity == -1 || (worldspawn >= 0 && brush.entity == worldspawn))
            sApi_WriteBrush(out, records, brush, &counter);
    out.Text() += "}\n";
}
} // namespace

void HlMapWriteFile(MapTextOutput& out, const MapExportBlocks& records, void* document)
{
    int32_t worldspawn = MapFindWorldspawn(records);
    HlMapWriteWorldspawn(out, records, worldspawn, document);
    MapWriteEntities(out, records, worldspawn, HlMapWriteFace);
}
