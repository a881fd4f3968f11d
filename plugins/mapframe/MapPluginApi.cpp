/*
 * Shared helpers for the .map plugins: the host's API table kept for printing, console output and
 * message boxes, file filters and freeing of blocks. MapPlugin_KeepApi has to run before
 * PluginPrintf can reach the host's console. PluginMessageBox looks up the host's box at run time
 * and prints to the console when the host has none. PluginListBox builds the text of a list box.
 */
#include "plugins/mapframe/MapPluginApi.h"

#include "core/common/BoundedCopy.h"
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/HostMessageBox.h"
#include "plugins/plugin_api/PluginApi.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace
{
// Null until MapPlugin_KeepApi; until then PluginPrintf formats but prints nothing.
PluginApi* g_api = nullptr;

constexpr size_t MESSAGE_BUFFER_SIZE = 32768;
// A list box names this many lines; the rest are counted.
constexpr size_t LINES_IN_BOX = 12;
char g_message[MESSAGE_BUFFER_SIZE];
} // namespace

void MapPlugin_KeepApi(PluginApi* api)
{
    g_api = api;
}

PluginApi* MapPlugin_Api()
{
    return g_api;
}

// Returns the bytes written including the terminator, e.g. 4 for "abc"; out must have room for
// them.
int32_t MapPlugin_CopyText(char* out, const char* text)
{
    size_t length = strlen(text);
    memcpy(out, text, length + 1);
    return static_cast<int32_t>(length + 1);
}

bool MapPlugin_WriteFilter(qte_file_filter_s* filter, const char* pattern, const char* description)
{
    QTE_BoundedCopy(filter->pattern, sizeof(filter->pattern), pattern);
    QTE_BoundedCopy(filter->description, sizeof(filter->description), description);
    return true;
}

void MapPlugin_FreeBlock(DataBlock* block)
{
    // free() is used, so data must come from malloc; the block is left empty.
    free(block->data);
    block->data = nullptr;
    block->bytes = 0;
}

void PluginPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Long messages are cut to the 32768-byte buffer; passing the result as "%s" stops a '%'
    // inside it from being read again as a format.
    vsnprintf(g_message, sizeof(g_message), format, args);
    va_end(args);
    if (g_api && g_api->pApi_Print)
        g_api->pApi_Print("%s", g_message);
}

void PluginMessageBox(const char* caption, const char* text, int32_t icon)
{
    // Looked up on every call; without the symbol the text goes to the console.
    auto show = reinterpret_cast<QTE_HostMessageBoxFn>(dlsym(RTLD_DEFAULT, QTE_HOST_MESSAGE_BOX_SYMBOL));
    if (show)
        show(caption, text, icon);
    else
        PluginPrintf("%s: %s\n", caption, text);
}

void PluginListBox(const char* caption, const std::string& heading, const std::vector<std::string>& lines,
                   int32_t icon)
{
    if (lines.empty())
        return;
    std::string text = heading;
    // Fifteen lines show the first 12 and then "и ещё 3".
    for (size_t i = 0; i < lines.size() && i < LINES_IN_BOX; ++i)
        text += "- " + lines[i] + "\n";
    if (lines.size() > LINES_IN_BOX)
        text += "и ещё " + std::to_string(lines.size() - LINES_IN_BOX) + " (см. консоль)\n";
    PluginMessageBox(caption, text.c_str(), icon);
}
