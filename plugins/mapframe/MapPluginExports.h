#pragma once

#include <cstdint>

struct SerializerInterface;

// What a map-format plug-in's exports answer. MapPluginExports.cpp, compiled into every map plug-in,
// holds the exports themselves; each plug-in defines its one identity record, so each library keeps
// its own table and its own host pointer.
struct MapPluginIdentity
{
    int32_t caps; // QTE_PLUGIN_CAP_* bits
    // ElfHash of the description's Windows-1251 bytes: game configurations store it.
    uint32_t uid;
    const char* description;
    const char* shortFormatName;
    // Stores the plug-in's slots into the table, which arrives zeroed; slots left null are absent.
    void (*fillTable)(SerializerInterface* table);
};

// Defined by each plug-in.
extern const MapPluginIdentity MAP_PLUGIN_IDENTITY;
