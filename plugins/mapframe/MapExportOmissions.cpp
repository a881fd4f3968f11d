/*
 * Collects what a .map export leaves out and reports it. MapNoteLeftOut walks the entities,
 * counting the brushes of each one without a class, then adds one line per terrain brush. Each Add
 * prints its line to the console at once and keeps it. Tell later shows all kept lines in one list
 * box, which PluginListBox skips when the list is empty.
 */
#include "plugins/mapframe/MapExportOmissions.h"

#include "plugins/mapframe/MapEntityWriter.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/HostMessageBox.h"

#include <cstring>
#include <strings.h>

namespace
{
const ExchangeKeyValue* FindPair(const ExchangeEntity& entity, const char* key)
{
    // A null pairs pointer finds nothing; otherwise the first pair whose key matches, ignoring
    // case, is returned.
    for (int32_t p = 0; entity.pairs && p < entity.pairCount; ++p)
    {
        if (strncasecmp(entity.pairs[p].key, key, sizeof(entity.pairs[p].key)) == 0)
            return &entity.pairs[p];
    }
    return nullptr;
}

std::string FieldText(const char (&field)[256])
{
    // At most the field's 256 bytes, so an unterminated field is still bounded.
    return std::string(field, strnlen(field, sizeof(field)));
}
} // namespace

bool MapHasClassname(const ExchangeEntity& entity)
{
    const ExchangeKeyValue* classname = FindPair(entity, "classname");
    // A "classname" pair with an empty value counts as no class.
    return classname && classname->value[0] != '\0';
}

void MapExportOmissions::Add(std::string line)
{
    PluginPrintf("Экспорт: не записано: %s\n", line.c_str());
    m_Lines.push_back(std::move(line));
}

void MapExportOmissions::EntityWithoutClass(int32_t index, const ExchangeEntity& entity, int brushes)
{
    std::string line = "сущность " + std::to_string(index) + " без класса";
    if (const ExchangeKeyValue* origin = FindPair(entity, "origin"))
        line += " (origin \"" + FieldText(origin->value) + "\")";
    if (brushes > 0)
        line += " с брашами: " + std::to_string(brushes);
    Add(std::move(line));
}

void MapExportOmissions::Terrain(std::span<const ExchangeTerrainBrush> brushes, const char* format)
{
    // Terrain brushes are numbered from 1 in the order handed over.
    for (size_t i = 0; i < brushes.size(); ++i)
        Add("ландшафт " + std::to_string(i + 1) + " (формат " + format +
            " не хранит ландшафт: преобразуйте его в браши)");
}

void MapExportOmissions::Tell(const char* path) const
{
    PluginListBox("Экспорт карты", std::string("В файл ") + path + " не записано:\n", m_Lines,
                  QTE_MESSAGE_ICON_WARNING);
}

void MapNoteLeftOut(const MapExportBlocks& records, const char* format, MapExportOmissions* omitted)
{
    for (size_t i = 0; i < records.entities.size(); ++i)
    {
        const ExchangeEntity& entity = records.entities[i];
        if (MapHasClassname(entity))
            continue;
        int brushes = 0;
        for (const ExchangeBrush& brush : records.brushes)
            brushes += brush.entity == static_cast<int32_t>(i);
        omitted->EntityWithoutClass(static_cast<int32_t>(i), entity, brushes);
    }
    omitted->Terrain(records.terrainBrushes, format);
}
