#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>

class QTE_BasicPlugin;

// The loaded plug-ins by what they can do, each in load order. A record stands in the all-plug-ins
// list once and in one further list per capability it has; the all-plug-ins list owns the records
// (QTE_UnloadAllPlugins deletes them), the others only point to them. Written only while plug-ins
// load, read afterwards.
using TPluginList = MiniVector<QTE_BasicPlugin*>;

extern TPluginList g_TexturePlugins;
extern TPluginList g_ExportPlugins;
extern TPluginList g_ImportPlugins;
extern TPluginList g_RenderPlugins;
extern TPluginList g_GameSimPlugins;
extern TPluginList g_AllPlugins;

// Lists in `exporters` the export plug-ins that write a map the compilers read: all but the render
// engines, whose export writes a compiled map.
void QTE_ListMapExporters(TPluginList& exporters);

// The first loaded plug-in with that identity; null when none has it.
QTE_BasicPlugin* QTE_FindPluginByUID(uint32_t uid);
