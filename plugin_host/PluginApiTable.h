#pragma once

#include "plugins/plugin_api/PluginApi.h"

// The host's one function table, handed to every plug-in; plug-ins may keep its address and the
// addresses of its two views (reHost at slot 26, reHost.gsHost at slot 31) for the life of the process.
extern PluginApi g_PluginApi;

// Writes every slot but the unused one (slot 24 stays null). Once, before the first plug-in loads;
// nothing changes the table afterwards.
void QTE_FillPluginApi();
