#include "plugins/Pavrel/BspEntityImport.h"

#include "core/common/BoundedCopy.h"
#include "core/common/ByteReader.h"
#include "engine/Tokenizer.h"
#include "plugins/Pavrel/BspSerializer.h"
#include "plugins/Pavrel/DiskFile.h"
#include "plugins/mapframe/MapImportArrays.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextReader.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The version and lump 0's directory entry.
constexpr size_t ENTITY_HEADER_SIZE = 12;

// The entity text of the last file read, ending with a zero byte of its own.
std::string g_text;
// The records handed out; they stay the plug-in's until the next import.
MapImportArrays g_arrays;
// The text is served to the tokenizer's first open only: a "$include" line in it gets an empty
// source, so it neither reads the entities again nor ends the import.
bool g_textServed = false;
char g_noText[1] = {};

struct FreeBytes
{
    void operator()(void* bytes) const { free(bytes); }
};

script_buffer_s* OpenEntityText(const char*)
{
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    if (!source)
        return nullptr;
    source->start = g_textServed ? g_noText : g_text.data();
    source->cursor = source->start;
    source->end = g_textServed ? g_noText : source->start + g_text.size();
    source->line = 1;
    QTE_BoundedCopy(source->name, sizeof(source->name), "FromMem");
    g_textServed = true;
    return source;
}

// The text is not the source's: only the record goes.
void CloseEntityText(script_buffer_s* source)
{
    free(source);
}

const tk_callbacks_s ENTITY_TEXT_CALLBACKS = {OpenEntityText, CloseEntityText, PluginPrintf};

void ReportUnexpectedEnd()
{
    PluginPrintf("LoadEntities(): неожиданный конец данных");
}

// One entity after its "{": pairs up to "}" or the end of the text. False (with the message) when the
// text ends where a key or a value should be.
bool ReadEntity(Tokenizer& tokenizer)
{
    const auto firstPair = static_cast<int32_t>(g_arrays.pairs.count);
    const char* token = tokenizer.Next(true);
    for (;;)
    {
        if (!token)
        {
            ReportUnexpectedEnd();
            return false;
        }
        if (MapTokenIsMark(tokenizer, token, '}'))
            break;
        ExchangeKeyValue pair{};
        MapCopyName(pair.key, token);
        token = tokenizer.Next(true);
        if (!token)
        {
            ReportUnexpectedEnd();
            return false;
        }
        MapCopyName(pair.value, token);
        g_arrays.pairs.push_back(pair);
        token = tokenizer.Next(true);
        // The text may end right after a value: the entity is complete.
        if (!token)
            break;
    }
    g_arrays.AddEntity(firstPair, static_cast<int32_t>(g_arrays.pairs.count) - firstPair);
    return true;
}

// Parses the entity text into the records; false after a syntax error (with its message), the records
// then emptied.
bool ParseEntities()
{
    g_textServed = false;
    Tokenizer tokenizer("Я съел блинчик", &ENTITY_TEXT_CALLBACKS);
    g_arrays.Reset();
    while (const char* token = tokenizer.Next(true))
    {
        bool read = MapTokenIsMark(tokenizer, token, '{');
        if (!read)
            PluginPrintf("LoadEntities(): ожидалось {, получено %s", token);
        else
            read = ReadEntity(tokenizer);
        if (!read)
        {
            g_arrays.Reset();
            return false;
        }
    }
    return true;
}
} // namespace

bool BspImportBegin(const char* path)
{
    g_text.clear();
    int32_t size = 0;
    std::unique_ptr<void, FreeBytes> bytes(RE_ReadDiskFile(path, &size));
    if (!bytes)
        return false;
    ByteReader file(bytes.get(), static_cast<size_t>(size));
    if (file.size() < ENTITY_HEADER_SIZE)
    {
        PluginPrintf("BspImportBegin(): поврежденный заголовок в %s", path);
        return false;
    }
    file.read<int32_t>();
    const int32_t offset = *file.read<int32_t>();
    const int32_t length = *file.read<int32_t>();
    // A negative field becomes a huge 64-bit one, which no file holds.
    const std::optional<ByteReader> lump = length == 0 ? ByteReader()
                                                       : file.sub(static_cast<uint64_t>(int64_t(offset)),
                                                                  static_cast<uint64_t>(int64_t(length)));
    if (!lump)
    {
        PluginPrintf("BspImportBegin(): лумп сущностей вне файла %s", path);
        return false;
    }
    g_text.assign(reinterpret_cast<const char*>(lump->data()), lump->size());
    // Entities read in part are no map: a damaged lump fails the load.
    return ParseEntities();
}

void BspImportEntities(DataBlock* block)
{
    if (BspSelectedType() == EXCHANGE_ENTITIES)
        g_arrays.HandOut(EXCHANGE_ENTITIES, block);
}

void BspImportEnd()
{
    g_text = {};
}
