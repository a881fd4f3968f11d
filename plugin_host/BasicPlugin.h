#pragma once

#include "plugins/plugin_api/PluginExports.h"

#include <cstdint>

// One loaded plug-in library. The all-plug-ins list owns the records; documents and the other lists
// only point to them. Render-engine and game-simulation plug-ins are records of the derived wrappers.
class QTE_BasicPlugin
{
public:
    // Null unless the plug-in loads textures.
    Plugin_LoadTextureImagesFn m_pfnLoadTextureImages = nullptr;
    // The dlopen handle; null when the record does not own the library.
    void* m_hModule = nullptr;
    int32_t m_iCaps = 0;
    uint32_t m_uUID = 0;
    char m_szDescription[QTE_PLUGIN_TEXT_SIZE] = {};

    QTE_BasicPlugin() = default;
    // Releases the library when the record owns it.
    virtual ~QTE_BasicPlugin();
    QTE_BasicPlugin(const QTE_BasicPlugin&) = delete;
    QTE_BasicPlugin& operator=(const QTE_BasicPlugin&) = delete;
};
