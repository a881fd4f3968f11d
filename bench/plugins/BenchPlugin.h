#pragma once

#include "plugins/plugin_api/PluginApi.h"

struct SerializerInterface;

// The plug-in library plugins/<name>.so of the program folder, loaded as the editor loads it; aborts
// when it cannot be loaded.
void* BenchOpenPlugin(const char* name);

// One map plug-in loaded from the program folder as the editor loads it, with a host table that
// swallows prints and progress; aborts when the library cannot be loaded.
class BenchPlugin
{
public:
    explicit BenchPlugin(const char* name);
    ~BenchPlugin();
    BenchPlugin(const BenchPlugin&) = delete;
    BenchPlugin& operator=(const BenchPlugin&) = delete;

    PluginApi api{};
    void* handle = nullptr;
    SerializerInterface* table = nullptr;
};
