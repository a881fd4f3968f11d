#pragma once

#include "plugins/Pavrel/Model.h"
#include "plugins/Pavrel/TextureFile.h"

#include <array>
#include <vector>

class ByteReader;

// A Half-Life sprite file (version 2), a flat model facing the camera: its frames are decoded into
// images of the host's image library when the model is made, and drawn at 30 frames a second. Versions
// 1 and 32 are recognised but give no frames; a file that cannot be read, or whose header is damaged,
// draws the placeholder. A sprite that failed after its header draws nothing.
class RE_HL1SpriteModel : public RE_Model
{
public:
    RE_HL1SpriteModel(const char* path, const char* name);

    int32_t GetKind() const override { return RE_MODEL_KIND_FLAT; }
    int32_t GetType() const override { return RE_MODEL_TYPE_SPRITE; }
    void Draw(qte_entity_render_s* entity) override;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // One entry per frame; null for a frame without image.
    const std::vector<RE_ImagePtr>& Frames() const { return m_frames; }

private:
    // R, G, B, A of each index.
    using Palette = std::array<std::array<uint8_t, 4>, 256>;

    // The header and the palette, then the frames.
    void Mod_IDSP_Load(const ByteReader& file);
    // Decodes the frames that follow the header, each frame's image into the frame list, up to the
    // first damaged frame.
    void Mod_Sprite_SharedSetup(const ByteReader& frames, int32_t frameCount, const Palette& palette);
    // Reads one picture at the reader's position; a picture of some size becomes the frame's image in
    // place of the one it held. False, with a message, when the picture is damaged.
    bool ReadPicture(ByteReader& frames, int32_t frame, const Palette& palette, RE_ImagePtr& image);
    void ReportDamagedFrame(int32_t frame, const char* what) const;
    // Blending of the sprite's pixels with what lies behind them, by texture format.
    void SetBlending() const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_type = 0;
    int32_t m_textureFormat = 0;
    std::vector<RE_ImagePtr> m_frames;
};
