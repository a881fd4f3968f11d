// A plug-in as the editor's plug-ins are built: it links nothing of the editor and reaches the host only
// through the table it is handed.
#include "plugins/plugin_api/ConsoleRecords.h"
#include "plugins/plugin_api/PluginApi.h"

#define HOST_CALLER_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
const PluginApi* g_api = nullptr;
int g_commandRuns = 0;

void CountRun()
{
    ++g_commandRuns;
}
} // namespace

HOST_CALLER_EXPORT void Plugin_Init(const PluginApi* api)
{
    g_api = api;
}

HOST_CALLER_EXPORT void Caller_Print(const char* text, double value)
{
    g_api->pApi_Print("%s %f", text, value);
}

// Through the game-simulation view, as such a plug-in holds it.
HOST_CALLER_EXPORT void Caller_GsPrint(const GsHostInterface* gs, const char* text, double value)
{
    gs->reHost_Print("%s %.2f", text, value);
}

HOST_CALLER_EXPORT void Caller_DrawText(const ReHostInterface* re, int32_t x, int32_t y, int32_t number)
{
    re->gsHost.reHost_DrawText(x, y, "%s%d", "A", number);
}

HOST_CALLER_EXPORT char* Caller_ReadFile(const char* name, int32_t* size)
{
    return g_api->pApi_ReadFile(name, size);
}

HOST_CALLER_EXPORT void Caller_FreeFile(void* buffer)
{
    g_api->pApi_FreeFile(buffer);
}

HOST_CALLER_EXPORT cvar_s* Caller_RegisterCvar(const char* name, const char* defaultText)
{
    return g_api->pApi_RegisterCvar(name, "a variable of the test plug-in", defaultText);
}

HOST_CALLER_EXPORT con_cmd_s* Caller_RegisterCommand(const char* name)
{
    return g_api->pApi_RegisterCommand(name, "a command of the test plug-in", CountRun);
}

HOST_CALLER_EXPORT int Caller_CommandRuns()
{
    return g_commandRuns;
}
