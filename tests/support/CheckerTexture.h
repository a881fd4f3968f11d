#pragma once

#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <cstdint>

// A catalogue texture whose picture is loaded: a 64 x 64 checker of two colours (0xAABBGGRR in memory
// order) in a GL texture of the context current at construction, which must be current again, or share
// with the one that is, at destruction.
class CheckerTexture
{
public:
    static constexpr int SIZE = 64;

    CheckerTexture(const char* name, uint32_t first, uint32_t second, uint32_t flags = 0);
    ~CheckerTexture();
    CheckerTexture(const CheckerTexture&) = delete;
    CheckerTexture& operator=(const CheckerTexture&) = delete;

    qte_texture_s record{};
    PictavoImage image{};
};
