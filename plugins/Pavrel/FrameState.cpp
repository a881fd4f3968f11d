/*
 * Holds the host table and one frame-state record in file-wide values. RE_BeginFrame refreshes the
 * record, and RE_SetRenderMode can override its mode until the next frame begins.
 */
#include "plugins/Pavrel/FrameState.h"

#include "plugins/plugin_api/PluginApi.h"

namespace
{
re_frame_state_s g_frame;
ReHostInterface* g_host = nullptr;
} // namespace

const re_frame_state_s& RE_FrameState()
{
    return g_frame;
}

void RE_KeepHost(ReHostInterface* host)
{
    g_host = host;
}

ReHostInterface* RE_Host()
{
    return g_host;
}

void RE_BeginFrame()
{
    // Before the exchange of tables, the defaults or the last frame's values stay.
    if (!g_host)
        return;
    g_frame.camera = g_host->reHost_GetCamera();
    g_frame.renderMode = g_host->reHost_GetRenderMode();
    g_host->reHost_GetViewState(&g_frame.frameTime, &g_frame.viewTime);
}

void RE_SetRenderMode(int32_t mode)
{
    g_frame.renderMode = mode;
}
