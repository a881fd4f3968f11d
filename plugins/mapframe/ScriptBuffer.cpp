/*
 * Supplies the tokenizer's open and close callbacks for map files: each file is read whole from
 * disk into a zero-terminated heap buffer, wrapped in a record, and freed together with that
 * record.
 */
#include "plugins/mapframe/ScriptBuffer.h"

#include "core/common/BoundedCopy.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

const tk_callbacks_s MAP_SCRIPT_CALLBACKS = {LoadScriptBuffer, FreeScriptBuffer, PluginPrintf};

script_buffer_s* LoadScriptBuffer(const char* name)
{
    FILE* file = fopen(name, "rb");
    if (!file)
        return nullptr;
    // Only a regular file has a size to read (a folder opens too).
    struct stat status;
    char* text = nullptr;
    size_t size = 0;
    // A file whose status cannot be read, or that is not regular, leaves text null; a short read
    // frees it, so either way the open fails.
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode))
    {
        size = static_cast<size_t>(status.st_size);
        text = static_cast<char*>(malloc(size + 1));
        if (text && fread(text, 1, size, file) != size)
        {
            free(text);
            text = nullptr;
        }
    }
    fclose(file);
    if (!text)
        return nullptr;
    text[size] = '\0';

    // calloc zeroes the record's remaining fields; end points at the terminating zero.
    auto* buffer = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    if (!buffer)
    {
        free(text);
        return nullptr;
    }
    buffer->start = text;
    buffer->cursor = text;
    buffer->end = text + size;
    buffer->line = 0;
    QTE_BoundedCopy(buffer->name, sizeof(buffer->name), name);
    return buffer;
}

void FreeScriptBuffer(script_buffer_s* buffer)
{
    if (!buffer)
        return;
    // start holds the malloc'd text that LoadScriptBuffer read.
    free(buffer->start);
    free(buffer);
}
