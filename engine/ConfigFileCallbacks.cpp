/*
 * Turns a whole file, loaded through the file system, into a tokenizer source whose start, cursor
 * and end span the text, and frees both again on close.
 */
#include "engine/ConfigFileCallbacks.h"

#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"

#include <cstdlib>
#include <new>

const tk_callbacks_s g_ConfigFileCallbacks = {QTE_OpenConfigFile, QTE_CloseConfigFile, QTE_Printf};

script_buffer_s* QTE_OpenConfigFile(const char* name)
{
    int32_t size = 0;
    char* text = QTE_FS_LoadFile(name, &size);
    if (!text)
        return nullptr;
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    if (!source)
    {
        QTE_FS_FreeFile(text);
        // The loaded text is freed before throwing, since no buffer exists yet to own it.
        throw std::bad_alloc();
    }
    source->start = text;
    source->cursor = text;
    source->end = text + size;
    source->line = 1;
    return source;
}

void QTE_CloseConfigFile(script_buffer_s* source)
{
    // start still points at the loaded text, however far the cursor has advanced.
    QTE_FS_FreeFile(source->start);
    free(source);
}
