/*
 * Builds a compiled map file in memory and writes it out. Begin copies lumps 1 to 14 of the
 * current world end to end after a zeroed header. Entities then appends one text block per record
 * to a separate string. End appends that text as the last lump, writes the version and directory
 * over the header and commits the output. Everything lives in one global state that Begin creates
 * and End moves out. Without a successful Begin, the other two calls do nothing.
 */
#include "plugins/Pavrel/BspExport.h"

#include "core/common/ByteWriter.h"
#include "core/common/CLocaleNumbers.h"
#include "plugins/Pavrel/BspSerializer.h"
#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/mapframe/MapExportOmissions.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextOutput.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <strings.h>

namespace
{
// One directory entry: the lump's byte offset in the new file and its length.
struct LumpPlace
{
    int32_t offset = 0;
    int32_t length = 0;
};

// One export between BspExportBegin and BspExportEnd.
struct BspExportState
{
    MapTextOutput output;
    // Entries left unset stay at offset 0 and length 0; the entity entry keeps them when no
    // entities were put.
    std::array<LumpPlace, RE_HL1Bsp::LUMP_COUNT> directory;
    // The whole file: room for the header, lumps 1 to 14, then the entity lump.
    std::string file = std::string(RE_HL1Bsp::HEADER_SIZE, '\0');
    std::string entities;
    bool entitiesPut = false;
    std::string path;
    MapExportOmissions omitted;
};

// Null outside an export: set only by a Begin that succeeded and emptied by End.
std::unique_ptr<BspExportState> g_export;

// The tokenizer that reads the lump back knows no escapes: such a text would break every pair after it.
bool FitsQuotes(const char* text)
{
    // False when the text holds a double quote, a carriage return or a line feed.
    return !strpbrk(text, "\"\r\n");
}

// A record's text field up to its zero, at most the whole field.
std::string FieldText(const char (&field)[256])
{
    // strnlen stops at 256, so a field without a terminating zero still gives its whole 256 bytes.
    return std::string(field, strnlen(field, sizeof(field)));
}

bool IsOrigin(const ExchangeKeyValue& pair)
{
    // Compares case-insensitively and at most the length of the key field, so "Origin" matches
    // too.
    return strncasecmp(pair.key, "origin", sizeof(pair.key)) == 0;
}

std::string OriginText(const Vector& origin)
{
    char text[160];
    QTE_FormatC(text, sizeof(text), "%f %f %f", origin.x, origin.y, origin.z);
    return text;
}

void AppendEntity(std::string& out, const ExchangeEntity& entity, int32_t index)
{
    out += "{\n";
    // A null pairs pointer counts as no pairs, whatever pairCount says.
    const int32_t pairCount = entity.pairs ? entity.pairCount : 0;
    std::string origin;
    // Only an entity with a render record gets its origin from its placement; others keep their
    // pairs as they are.
    if (entity.render)
    {
        // Where the entity stands in the map: a brush entity's origin was moved by its submodel's centre.
        origin =
            OriginText(RE_EntityOrigin(entity.render) -
                       RE_ReadEntityVector(entity.render, offsetof(qte_entity_render_s, submodelOffset)));
        bool named = false;
        for (int32_t p = 0; p < pairCount; ++p)
            named = named || IsOrigin(entity.pairs[p]);
        // The origin is added ahead of the pairs only when no pair has the key; otherwise that
        // pair's value is replaced in the loop below.
        if (!named)
            out += "\"origin\" \"" + origin + "\"\n";
    }
    for (int32_t p = 0; p < pairCount; ++p)
    {
        const ExchangeKeyValue& pair = entity.pairs[p];
        const std::string key = FieldText(pair.key);
        const std::string value = entity.render && IsOrigin(pair) ? origin : FieldText(pair.value);
        // Pairs with empty values are left out of the lump.
        if (value.empty())
            continue;
        if (!FitsQuotes(key.c_str()) || !FitsQuotes(value.c_str()))
        {
            PluginPrintf("BspExportEntities(): пара \"%s\" сущности %d содержит кавычку или конец строки и "
                         "пропущена",
                         key.c_str(), index);
            continue;
        }
        out += "\t\"" + key + "\" \"" + value + "\"\n";
    }
    out += "}\n";
}
} // namespace

bool BspExportBegin(const char* path)
{
    // Any unfinished earlier export is dropped first, so a failed Begin leaves no export open.
    g_export.reset();
    const RE_HL1Bsp* world = RE_CurrentWorld();
    if (!world || !world->IsLoaded())
    {
        PluginPrintf("Сохранение в BSP возможно только для документов импортированных из BSP");
        return false;
    }
    auto state = std::make_unique<BspExportState>();
    // The first copied lump starts right after the reserved header bytes.
    uint64_t position = state->file.size();
    for (int lump = RE_HL1Bsp::LUMP_PLANES; lump < RE_HL1Bsp::LUMP_COUNT; ++lump)
    {
        const std::optional<ByteReader> bytes = world->LumpBytes(static_cast<RE_HL1Bsp::Lump>(lump));
        // Lumps may overlap in the world's file; laid end to end they must still fit the directory.
        if (!bytes || position + bytes->size() > uint64_t(std::numeric_limits<int32_t>::max()))
        {
            PluginPrintf("BspExportBegin(): лумп %d мира %s не помещается в файл", lump, world->Name());
            return false;
        }
        state->directory[size_t(lump)] = {int32_t(position), int32_t(bytes->size())};
        state->file.append(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        position += bytes->size();
    }
    if (!state->output.Open(path))
    {
        PluginPrintf("BspExportBegin(): не удалось создать файл %s", path);
        return false;
    }
    state->path = path;
    g_export = std::move(state);
    return true;
}

void BspExportEntities(void* records, uint32_t bytes)
{
    if (!g_export || BspSelectedType() != EXCHANGE_ENTITIES || !records)
        return;
    const auto* entities = static_cast<const ExchangeEntity*>(records);
    // A trailing partial record is cut off by the integer division.
    const size_t count = bytes / sizeof(ExchangeEntity);
    for (size_t i = 0; i < count; ++i)
    {
        if (MapHasClassname(entities[i]))
            AppendEntity(g_export->entities, entities[i], static_cast<int32_t>(i));
        else
            g_export->omitted.EntityWithoutClass(static_cast<int32_t>(i), entities[i], 0);
    }
    // Set even for zero records, so End still writes an entity lump holding only the zero byte.
    g_export->entitiesPut = true;
}

void BspExportEnd()
{
    // Moving the state out leaves the global empty on every path through End.
    std::unique_ptr<BspExportState> state = std::move(g_export);
    if (!state)
        return;
    std::string& file = state->file;
    if (state->entitiesPut)
    {
        // Compiled maps end the entity text with a zero byte, which its readers rely on.
        state->entities += '\0';
        const uint64_t offset = file.size();
        if (offset + state->entities.size() > uint64_t(std::numeric_limits<int32_t>::max()))
        {
            PluginPrintf("BspExportEnd(): лумп сущностей не помещается в файл");
            // Returns before writing, so the output is never committed.
            return;
        }
        state->directory[RE_HL1Bsp::LUMP_ENTITIES] = {int32_t(offset), int32_t(state->entities.size())};
        file += state->entities;
    }
    ByteWriter header;
    header.write(RE_HL1Bsp::VERSION);
    for (const LumpPlace& place : state->directory)
    {
        header.write(place.offset);
        header.write(place.length);
    }
    // Overwrites the zero bytes reserved at the front of the file with the version and the
    // directory.
    file.replace(0, header.bytes().size(), reinterpret_cast<const char*>(header.bytes().data()),
                 header.bytes().size());
    state->output.Write(file.data(), file.size());
    // Omitted entities are reported only after the file was committed.
    if (state->output.Commit())
        state->omitted.Tell(state->path.c_str());
}
