// The world's textures: miptex headers checked, pictures asked of the host by name, animation groups
// linked.

#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
constexpr size_t MIPTEX_HEADER_SIZE = 40;
constexpr size_t MIPTEX_NAME_SIZE = 16;
constexpr int32_t MAX_ANIMATION_FRAMES = 10;

const char* const BAD_TEXTURE_LUMP = "RE_HL1Bsp::LoadTextures(): поврежденный лумп в %s";
const char* const BAD_ANIMATION = "Плохая анимированная текстура %s, очень плохая";

// The frame a '+' texture's second character gives: '0'..'9' of the main sequence, 'A'..'J' (any
// case) of the alternate one; false for any other character.
bool AnimationFrame(const re_bsp_texture_s& texture, bool* alternate, int32_t* frame)
{
    const int c = toupper(static_cast<unsigned char>(texture.name[1]));
    *alternate = c >= 'A' && c <= 'J';
    if (c >= '0' && c <= '9')
        *frame = c - '0';
    else if (*alternate)
        *frame = c - 'A';
    else
        return false;
    return true;
}

// One sequence of a group: its frames by number and its length.
struct AnimationSequence
{
    re_bsp_texture_s* frames[MAX_ANIMATION_FRAMES] = {};
    int32_t length = 0;

    void Add(re_bsp_texture_s* texture, int32_t frame)
    {
        frames[frame] = texture;
        length = std::max(length, frame + 1);
    }
    bool Complete() const
    {
        return std::all_of(frames, frames + length, [](auto* f) { return f; });
    }
    void Link(const AnimationSequence& other)
    {
        for (int32_t j = 0; j < length; ++j)
        {
            re_bsp_texture_s& texture = *frames[j];
            texture.animationTotal = 2 * length;
            texture.animationMin = 2 * j;
            texture.animationMax = 2 * j + 2;
            texture.animationNext = frames[(j + 1) % length];
            texture.alternate = other.length ? other.frames[0] : nullptr;
        }
    }
};
} // namespace

bool RE_HL1Bsp::LoadTextures()
{
    std::optional<ByteReader> lump = LumpBytes(LUMP_TEXTURES);
    if (!lump)
        return Refuse(BAD_TEXTURE_LUMP, Name());
    if (lump->size() == 0)
        return true;
    const std::optional<int32_t> count = lump->read<int32_t>();
    if (!count || *count < 0 || uint64_t(*count) * 4 > lump->remaining())
        return Refuse(BAD_TEXTURE_LUMP, Name());
    m_textures.resize(size_t(*count));
    for (re_bsp_texture_s& texture : m_textures)
    {
        if (!LoadTexture(*lump, *lump->read<int32_t>(), texture))
            return false;
    }
    return LinkAnimations();
}

bool RE_HL1Bsp::LoadTexture(ByteReader lump, int32_t offset, re_bsp_texture_s& texture)
{
    if (offset == -1)
        return true;
    // A miptex's pixels (or their absence, for one kept in a texture pack) are never read.
    std::optional<ByteReader> header =
        offset < 0 ? std::nullopt : lump.sub(uint64_t(offset), MIPTEX_HEADER_SIZE);
    if (!header)
        return Refuse(BAD_TEXTURE_LUMP, Name());
    header->readBytes(texture.name, MIPTEX_NAME_SIZE);
    // The name ends at its first zero; bytes after it are not part of it.
    const size_t nameLength = strnlen(texture.name, MIPTEX_NAME_SIZE);
    memset(texture.name + nameLength, 0, sizeof(texture.name) - nameLength);
    const int32_t width = *header->read<int32_t>();
    const int32_t height = *header->read<int32_t>();
    if (width <= 0 || height <= 0)
        return Refuse(BAD_TEXTURE_LUMP, Name());
    if (width % 16 != 0 || height % 16 != 0)
        return Refuse("Текстура %s не кратна 16", texture.name);
    ReHostInterface* host = RE_Host();
    if (!host || !host->reHost_LoadTexture)
        return true;
    qte_texture_s request{};
    strcpy(request.name, texture.name);
    strcpy(request.path, texture.name);
    host->reHost_LoadTexture(&request);
    texture.image = request.image;
    // A picture the host could not load, or one of no size, counts as 1 x 1 with GL texture 0.
    if (texture.image && texture.image->textureWidth > 0 && texture.image->textureHeight > 0)
    {
        texture.glTexture = texture.image->texture;
        texture.width = texture.image->textureWidth;
        texture.height = texture.image->textureHeight;
    }
    return true;
}

bool RE_HL1Bsp::LinkAnimations()
{
    for (size_t i = 0; i < m_textures.size(); ++i)
    {
        re_bsp_texture_s& first = m_textures[i];
        if (first.name[0] != '+' || first.animationNext)
            continue;
        AnimationSequence sequences[2];
        for (size_t j = i; j < m_textures.size(); ++j)
        {
            re_bsp_texture_s& texture = m_textures[j];
            if (texture.name[0] != '+' || strcmp(texture.name + 2, first.name + 2) != 0)
                continue;
            bool alternate = false;
            int32_t frame = 0;
            if (!AnimationFrame(texture, &alternate, &frame))
                return Refuse(BAD_ANIMATION, texture.name);
            sequences[alternate].Add(&texture, frame);
        }
        if (!sequences[0].Complete() || !sequences[1].Complete())
            return Refuse(BAD_ANIMATION, first.name);
        sequences[0].Link(sequences[1]);
        sequences[1].Link(sequences[0]);
    }
    return true;
}
