/*
 * Reads a Half-Life sprite file into one image per frame and draws the frame due at the view time
 * as a quad facing the camera. The constructor loads the file and hands it to Mod_IDSP_Load, which
 * checks the header, builds a 256-entry RGBA palette shaped by the texture format and passes the
 * bytes after the header to Mod_Sprite_SharedSetup. That walks single frames and groups, calling
 * ReadPicture for each picture, which turns palette indices into a 32-bit block for RE_LoadImage.
 * m_width stays 0 unless the header gets past the version checks, and Draw shows the placeholder
 * for that case.
 */
#include "plugins/Pavrel/HL1SpriteModel.h"

#include "core/common/ByteReader.h"
#include "core/common/ByteWriter.h"
#include "engine/GLEntryPoints.h"
#include "engine/PolygonOffsetScope.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/ModelDrawing.h"
#include "plugins/Pavrel/ModelFile.h"
#include "plugins/Pavrel/SpriteQuad.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/XrawBlock.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace
{
constexpr int32_t VERSION_QUAKE = 1;
constexpr int32_t VERSION_HALF_LIFE = 2;
constexpr int32_t VERSION_SPRITE32 = 32;
constexpr size_t QUAKE_HEADER_SIZE = 36;
// Header fields read below: version at 4, type 8, texture format 12, width 20, height 24, frame
// count 28, a 16-bit colour count at 40, then 256 × 3 palette bytes from 42, ending at 42 + 768 =
// 810.
constexpr size_t HALF_LIFE_HEADER_SIZE = 810;
constexpr size_t PALETTE_OFFSET = 42;

// The type whose normal sprites blend.
constexpr int32_t TYPE_BLENDED = 2;

enum TextureFormat : int32_t
{
    FORMAT_NORMAL = 0,
    FORMAT_ADDITIVE = 1,
    FORMAT_INDEX_ALPHA = 2,
    FORMAT_ALPHA_TEST = 3,
};

// The least a frame takes: its kind and a picture header.
constexpr uint64_t LEAST_FRAME_SIZE = 4 + 16;
// The least a group's picture takes: its interval and its header.
constexpr uint64_t LEAST_GROUP_PICTURE_SIZE = 4 + 16;
// Sides are written as 16-bit fields in the image block, so larger ones are refused.
constexpr int32_t LARGEST_SIDE = UINT16_MAX;
constexpr float LEAST_INTERVAL = 0.01f;
constexpr double FRAMES_PER_SECOND = 30.0;
// The name the frames' images are made under.
constexpr const char* FRAME_IMAGE_NAME = "ХЫХЫ";

std::optional<int32_t> Int32At(const ByteReader& file, uint64_t offset)
{
    std::optional<ByteReader> field = file.sub(offset, sizeof(int32_t));
    // Nullopt when the four bytes at the offset lie past the reader's end.
    return field ? field->read<int32_t>() : std::nullopt;
}

// The frame shown at the time: trunc(time x 30) mod count; a time that is negative, not finite or too
// large for 64 bits shows the first frame.
size_t FrameAt(float time, size_t count)
{
    const double frame = std::trunc(double(time) * FRAMES_PER_SECOND);
    // The count must be above zero, which Draw ensures; e.g. time 1.25 with 10 frames gives
    // trunc(37.5) = 37 and 37 mod 10 = 7, while NaN fails both comparisons and gives 0.
    if (!(frame >= 0.0 && frame < 0x1p63))
        return 0;
    return static_cast<size_t>(static_cast<uint64_t>(frame) % count);
}
} // namespace

RE_HL1SpriteModel::RE_HL1SpriteModel(const char* path, const char* name) : RE_Model(path, name)
{
    void* bytes = nullptr;
    int32_t size = 0;
    ReadModelFile(path, name, &bytes, &size);
    if (!bytes)
    {
        PluginPrintf("RE_HL1SpriteModel(): не удалось загрузить файл \"%s\"!", Name());
        return;
    }
    Mod_IDSP_Load(ByteReader(bytes, static_cast<size_t>(size)));
    free(bytes);
}

void RE_HL1SpriteModel::Mod_IDSP_Load(const ByteReader& file)
{
    const std::optional<int32_t> version = Int32At(file, 4);
    // Versions 1 and 32 share the shorter header check; a missing version field is reported as a
    // cut header.
    const bool quake = version == VERSION_QUAKE || version == VERSION_SPRITE32;
    if (!version || (quake && file.size() < QUAKE_HEADER_SIZE) ||
        (version == VERSION_HALF_LIFE && file.size() < HALF_LIFE_HEADER_SIZE))
    {
        PluginPrintf("Mod_IDSP_Load: файл %s повреждён: заголовок обрезан", Name());
        return;
    }
    // Frames of the other versions need a palette the file does not carry: the placeholder stands.
    if (quake)
        return;
    if (version != VERSION_HALF_LIFE)
    {
        PluginPrintf(
            "Mod_IDSP_Load: %s has wrong version number (%i). Only %i (quake), %i (HalfLife), and %i "
            "(sprite32) supported",
            Name(), *version, VERSION_QUAKE, VERSION_HALF_LIFE, VERSION_SPRITE32);
        return;
    }

    // These reads cannot come back empty: the file was checked to hold all 810 header bytes.
    ByteReader header = *file.sub(0, HALF_LIFE_HEADER_SIZE);
    m_type = *Int32At(header, 8);
    m_textureFormat = *Int32At(header, 12);
    m_width = *Int32At(header, 20);
    m_height = *Int32At(header, 24);
    const int32_t frameCount = *Int32At(header, 28);
    const uint16_t colours = *header.sub(40, 2)->read<uint16_t>();
    if (colours != 256)
    {
        PluginPrintf("Mod_IDSP_Load: unexpected number of palette colors %i (should be 256)", colours);
        return;
    }

    ByteReader rgb = *header.sub(PALETTE_OFFSET, 256 * 3);
    Palette palette;
    for (auto& entry : palette)
    {
        rgb.readBytes(entry.data(), 3);
        entry[3] = 255;
    }
    switch (m_textureFormat)
    {
    case FORMAT_NORMAL:
    case FORMAT_ADDITIVE:
        break;
    case FORMAT_INDEX_ALPHA:
    {
        // Every index takes the colour of entry 255 and its own index as alpha, e.g. index 128
        // becomes that colour at alpha 128.
        const std::array<uint8_t, 4> last = palette[255];
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = {last[0], last[1], last[2], static_cast<uint8_t>(i)};
        break;
    }
    case FORMAT_ALPHA_TEST:
        palette[255] = {0, 0, 0, 0};
        break;
    default:
        // From here on m_width is already set and m_frames is empty, so Draw shows nothing rather
        // than the placeholder.
        PluginPrintf("Mod_IDSP_Load: unknown texFormat (%i, should be 0, 1, 2, or 3)", m_textureFormat);
        return;
    }
    Mod_Sprite_SharedSetup(*file.sub(HALF_LIFE_HEADER_SIZE, file.size() - HALF_LIFE_HEADER_SIZE), frameCount,
                           palette);
}

void RE_HL1SpriteModel::Mod_Sprite_SharedSetup(const ByteReader& frameBytes, int32_t frameCount,
                                               const Palette& palette)
{
    // Every frame needs at least 20 bytes, which bounds the count before it sizes m_frames: 1000
    // bytes allow at most 50 frames.
    if (frameCount <= 0 || uint64_t(frameCount) > frameBytes.size() / LEAST_FRAME_SIZE)
    {
        PluginPrintf("Mod_Sprite_SharedSetup: Invalid # of frames: %d", frameCount);
        return;
    }
    m_frames.resize(static_cast<size_t>(frameCount));
    ByteReader frames = frameBytes;
    for (int32_t i = 0; i < frameCount; ++i)
    {
        const std::optional<int32_t> kind = frames.read<int32_t>();
        if (!kind)
        {
            ReportDamagedFrame(i, "кадр за концом файла");
            return;
        }
        int32_t pictures = 1;
        // Kind 0 is one picture; any other kind is a group: a picture count, that many float
        // intervals, then the pictures.
        if (*kind != 0)
        {
            const std::optional<int32_t> count = frames.read<int32_t>();
            // Each group picture needs at least 20 bytes, so the count is bounded the same way,
            // which also leaves room for the intervals.
            if (!count || *count < 1 || uint64_t(*count) > frames.remaining() / LEAST_GROUP_PICTURE_SIZE)
            {
                ReportDamagedFrame(i, "число картинок группы вне файла");
                return;
            }
            // The count leaves room for every interval.
            std::vector<float> intervals(static_cast<size_t>(*count));
            frames.readBytes(intervals.data(), intervals.size() * sizeof(float));
            // Only the first interval is checked, and the intervals are not kept; FrameAt advances
            // frames at a fixed rate.
            if (intervals[0] < LEAST_INTERVAL)
            {
                PluginPrintf("Mod_Sprite_SharedSetup: invalid interval");
                return;
            }
            pictures = *count;
        }
        // A group's frame keeps its last picture; the earlier ones go back at once.
        for (int32_t p = 0; p < pictures; ++p)
        {
            // All of a group's pictures go to the same slot, so the last one stays; a damaged
            // picture ends decoding and later frames keep no image.
            if (!ReadPicture(frames, i, palette, m_frames[static_cast<size_t>(i)]))
                return;
        }
    }
}

bool RE_HL1SpriteModel::ReadPicture(ByteReader& frames, int32_t frame, const Palette& palette,
                                    RE_ImagePtr& image)
{
    // Origin x and y (not used), width, height.
    int32_t header[4];
    if (!frames.readBytes(header, sizeof(header)))
    {
        ReportDamagedFrame(frame, "картинка за концом файла");
        return false;
    }
    const int32_t width = header[2];
    const int32_t height = header[3];
    if (width < 0 || height < 0 || width > LARGEST_SIDE || height > LARGEST_SIDE)
    {
        ReportDamagedFrame(frame, "недопустимый размер картинки");
        return false;
    }
    // Sides are at most 65535, so the product fits in 64 bits.
    const uint64_t count = uint64_t(width) * uint64_t(height);
    std::optional<ByteReader> indices = frames.sub(frames.position(), count);
    if (!indices)
    {
        ReportDamagedFrame(frame, "точки картинки за концом файла");
        return false;
    }
    const uint64_t blockSize = XRAW_HEADER_SIZE + XrawPixelBytes(uint32_t(width), uint32_t(height), 32);
    // RE_LoadImage takes the block size as int32, so larger blocks are refused.
    if (blockSize > uint64_t(INT32_MAX))
    {
        ReportDamagedFrame(frame, "картинка слишком велика");
        return false;
    }
    // The reader moves past the pixels before the zero-size case returns, so an empty picture
    // consumes its bytes and leaves the slot's earlier image as it was.
    frames = *frames.sub(frames.position() + count, frames.remaining() - count);
    if (count == 0)
        return true;

    // Rows from the picture's bottom row to its top row.
    ByteWriter block;
    block.reserve(static_cast<size_t>(blockSize));
    // Block layout: magic, 16-bit width and height, bit depth 32, then one 4-byte palette entry
    // per index.
    block.writeBytes(XRAW_MAGIC, sizeof(XRAW_MAGIC));
    block.write(static_cast<uint16_t>(width));
    block.write(static_cast<uint16_t>(height));
    block.write(static_cast<uint8_t>(32));
    // row-- > 0 runs row from height − 1 down to 0, e.g. a 2 × 2 picture writes file row 1, then
    // row 0.
    for (int32_t row = height; row-- > 0;)
    {
        const uint8_t* line = indices->data() + size_t(row) * size_t(width);
        for (int32_t x = 0; x < width; ++x)
            block.writeBytes(palette[line[x]].data(), 4);
    }
    // Replaces whatever image the slot held.
    image.reset(
        RE_LoadImage(FRAME_IMAGE_NAME, block.bytes().data(), static_cast<int32_t>(block.bytes().size())));
    return true;
}

void RE_HL1SpriteModel::ReportDamagedFrame(int32_t frame, const char* what) const
{
    PluginPrintf("Mod_Sprite_SharedSetup: кадр %d файла %s повреждён: %s", frame, Name(), what);
}

void RE_HL1SpriteModel::SetBlending() const
{
    switch (m_textureFormat)
    {
    case FORMAT_ADDITIVE:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        return;
    case FORMAT_INDEX_ALPHA:
    case FORMAT_ALPHA_TEST:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        return;
    default:
        // Normal-format sprites blend only when the header type is 2; otherwise they draw opaque.
        if (m_type == TYPE_BLENDED)
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        else
            glDisable(GL_BLEND);
    }
}

void RE_HL1SpriteModel::Draw(qte_entity_render_s* entity)
{
    // Width 0 means the header never got past the version checks, or gave width 0, so the
    // placeholder stands in.
    if (m_width == 0)
    {
        DrawPlaceholder(entity);
        return;
    }
    const re_frame_state_s& state = RE_FrameState();
    // A first frame without image makes the whole sprite draw nothing.
    if (!state.camera || m_frames.empty() || !m_frames[0])
        return;
    // A frame left without image by a damaged file shows nothing rather than a blank quad.
    const PictavoImage* image = m_frames[FrameAt(state.viewTime, m_frames.size())].get();
    if (!image)
        return;
    glBindTexture(GL_TEXTURE_2D, image->texture);
    SetBlending();
    // Both sides of the quad show, and depth writes stay off while it draws; they are turned back
    // on at the end.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The quad's size is the header's size times the record's scale, e.g. 64 × 2 gives 128 units.
    const float width = float(m_width) * entity->scale;
    const float height = float(m_height) * entity->scale;
    BeginRenderMode(entity);
    DrawSpriteQuad(entity, *state.camera, width, height);
    EndRenderMode(entity);
    // The overlay pass draws the same quad again while the polygon offset scope is alive.
    if (entity->flags & ENTITY_RENDER_OVERLAY)
    {
        const QTE_PolygonOffsetScope offset;
        BeginOverlay(entity);
        DrawSpriteQuad(entity, *state.camera, width, height);
        EndOverlay(entity);
    }
    glDepthMask(GL_TRUE);
}
