/*
 * Keeps the host's callback table in one file-level pointer and gives the host the toolkit's fixed
 * hook table in return.
 */
#include "brgui/BrGuiHost.h"

#include "brgui/Panel.h"
#include "core/Assert.h"

namespace
{
const brgui_hooks_s g_hooks = {BrGuiHook_Draw, BrGuiHook_MouseDown, BrGuiHook_MouseUp, BrGuiHook_KeyDown,
                               BrGuiHook_KeyUp};
const brgui_host_s* g_host = nullptr;
} // namespace

void BrGuiSetHost(const brgui_hooks_s** hooks, const brgui_host_s* host)
{
    g_host = host;
    *hooks = &g_hooks;
}

const brgui_host_s& BrGuiHost()
{
    // A call before BrGuiSetHost trips this assert.
    QTE_ASSERT(g_host);
    return *g_host;
}
