/*
 * Packs the lightmap blocks of faces into one RGBA page in memory and sends filled pages to a
 * fixed set of GL textures. AllocBlock sizes a face's block, places it with FindSpace on a skyline
 * of column heights and copies its samples in with FillBlock. When no place is left, it hands the
 * page to UploadBlock, resets the heights and tries once more. In this code pages reach GL only
 * through UploadBlock, via g_upload. The page starts filled with 255 and is not cleared between
 * pages.
 */
#include "plugins/Pavrel/LightDataLoader.h"

#include "engine/GLEntryPoints.h"
#include "plugins/Pavrel/BspRecords.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <GL/gl.h>

#include <algorithm>

namespace
{
constexpr size_t PAGE_STRIDE = CLightDataLoader::PAGE_SIZE * 4;

void UploadToGL(uint32_t name, const uint8_t* pixels)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, CLightDataLoader::PAGE_SIZE, CLightDataLoader::PAGE_SIZE, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// Replaced through SetPageUpload; a null upload restores UploadToGL.
CLightDataLoader::PageUpload g_upload = UploadToGL;

// Luxels per side of a face's block: one per 16 texture units, both ends counted.
int64_t BlockSide(int32_t extent)
{
    // E.g. extent 80 gives 80 / 16 + 1 = 6 luxels.
    return int64_t(extent) / 16 + 1;
}
} // namespace

void CLightDataLoader::SetPageUpload(PageUpload upload)
{
    g_upload = upload ? upload : UploadToGL;
}

CLightDataLoader::CLightDataLoader(const uint8_t* source, size_t size)
    : m_source(source), m_sourceSize(source ? size : 0), m_pixels(PAGE_STRIDE * PAGE_SIZE, 255)
{
    glGenTextures(MAX_PAGES, m_names.data());
}

CLightDataLoader::~CLightDataLoader()
{
    glDeleteTextures(MAX_PAGES, m_names.data());
}

uint32_t CLightDataLoader::PageName(int32_t page) const
{
    // Out-of-range pages, including the -1 that AllocBlock gives once every page is sent, map to
    // texture name 0.
    return page >= 0 && page < MAX_PAGES ? m_names[page] : 0;
}

bool CLightDataLoader::FindSpace(int32_t w, int32_t h, int32_t* s, int32_t* t)
{
    int32_t best = PAGE_SIZE;
    int32_t bestX = 0;
    // Tries each left column x and takes the highest column the block would cover there. A
    // strictly lower top wins, so ties keep the leftmost, and a column already at or above the
    // best stops that try early.
    for (int32_t x = 0; x < PAGE_SIZE - w; ++x)
    {
        int32_t highest = 0;
        int32_t i = 0;
        for (; i < w; ++i)
        {
            if (m_heights[x + i] >= best)
                break;
            highest = std::max(highest, m_heights[x + i]);
        }
        if (i == w)
        {
            bestX = x;
            best = highest;
        }
    }
    // If no x fitted, best stays PAGE_SIZE and any block at least one luxel high fails here.
    if (best + h > PAGE_SIZE)
        return false;
    std::fill_n(m_heights.begin() + bestX, w, best + h);
    *s = bestX;
    *t = best;
    return true;
}

void CLightDataLoader::AllocBlock(re_bsp_face_s& face, int32_t* page)
{
    if (!m_source || (face.flags & RE_BSP_FACE_SKY))
        return;
    // Sides past the page never fit; the clamp keeps the search's arithmetic in range.
    const auto w = static_cast<int32_t>(std::min<int64_t>(BlockSide(face.extents[0]), PAGE_SIZE + 1));
    const auto h = static_cast<int32_t>(std::min<int64_t>(BlockSide(face.extents[1]), PAGE_SIZE + 1));
    if (!FindSpace(w, h, &face.atlasS, &face.atlasT))
    {
        UploadBlock();
        m_heights.fill(0);
        if (!FindSpace(w, h, &face.atlasS, &face.atlasT))
        {
            PluginPrintf("AllocBlock(): full");
            return;
        }
    }
    *page = m_uploadedPages < MAX_PAGES ? m_uploadedPages : -1;
    FillBlock(face, m_pixels.data() + size_t(face.atlasT) * PAGE_STRIDE + size_t(face.atlasS) * 4,
              PAGE_STRIDE, m_source);
}

void CLightDataLoader::FillBlock(const re_bsp_face_s& face, uint8_t* destination, size_t stride,
                                 const uint8_t* source)
{
    if (face.lightOffset == -1 || (face.texinfo->flags & RE_BSP_TEXINFO_NO_LIGHT))
        return;
    const int64_t w = BlockSide(face.extents[0]);
    const int64_t h = BlockSide(face.extents[1]);
    // Samples take 3 bytes per luxel, e.g. a 6 × 4 block needs 72 bytes from lightOffset within
    // the source; otherwise the block keeps what the page held.
    if (face.lightOffset < 0 || uint64_t(face.lightOffset) + uint64_t(w * h * 3) > m_sourceSize)
        return;
    source += face.lightOffset;
    for (int64_t row = 0; row < h; ++row, destination += stride)
    {
        for (int64_t x = 0; x < w; ++x, source += 3)
        {
            destination[x * 4 + 0] = source[0];
            destination[x * 4 + 1] = source[1];
            destination[x * 4 + 2] = source[2];
            destination[x * 4 + 3] = 255;
        }
    }
}

void CLightDataLoader::UploadBlock()
{
    // Once the last texture is used, further pages are dropped.
    if (m_uploadedPages == MAX_PAGES)
        return;
    g_upload(m_names[m_uploadedPages], m_pixels.data());
    if (++m_uploadedPages == MAX_PAGES)
        PluginPrintf("CLightDataLoader::UploadBlock() - достигнуто MAX_LIGHTMAPS\n");
}
