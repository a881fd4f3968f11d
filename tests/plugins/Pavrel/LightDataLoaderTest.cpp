// The lightmap atlas: where blocks go, what they write, and which pages are uploaded.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/BspRecords.h"
#include "plugins/Pavrel/LightDataLoader.h"
#include "tests/plugins/Pavrel/BspWorldFixture.h"
#include "tests/support/TextureReadback.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testing::ElementsAre;

namespace
{
// Bytes in one atlas row: four for each texel across a page.
constexpr size_t ROW = CLightDataLoader::PAGE_SIZE * 4;

// Names of the pages passed to CountUpload, in upload order; each CountedUploads clears it.
std::vector<uint32_t> g_uploads;

// Records only the page's name; the pixels are not read.
void CountUpload(uint32_t name, const uint8_t*)
{
    g_uploads.push_back(name);
}

// Pages are counted instead of uploaded while it lives: 64 real pages are 256 MB.
struct CountedUploads
{
    // The hook is set for the loader class as a whole, so it must outlive every loader the case
    // makes.
    CountedUploads()
    {
        g_uploads.clear();
        CLightDataLoader::SetPageUpload(CountUpload);
    }
    // Null puts back the upload used without the hook, under which PagesAreUploadedAsTextures
    // reads a real texture.
    ~CountedUploads() { CLightDataLoader::SetPageUpload(nullptr); }
};

class LightDataLoaderTest : public BspWorldTest
{
protected:
    // A face whose block is w x h luxels, its luxels at the offset.
    re_bsp_face_s Face(int32_t w, int32_t h, int32_t lightOffset = -1) const
    {
        // Extents are (luxels - 1) * 16, so Face(17, 17) has extents of 256 and a block of 17 x 17
        // luxels.
        re_bsp_face_s face;
        face.extents[0] = (w - 1) * 16;
        face.extents[1] = (h - 1) * 16;
        face.texinfo = &info;
        // The default -1 points at no light data; such faces get white texels.
        face.lightOffset = lightOffset;
        return face;
    }

    static std::array<uint8_t, 4> Pixel(const CLightDataLoader& atlas, int32_t s, int32_t t)
    {
        // Row t begins t * ROW bytes in, texel s 4 * s bytes into its row.
        const uint8_t* p = atlas.Pixels().data() + size_t(t) * ROW + size_t(s) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    re_bsp_texinfo_s info;
    // A 17 x 17 block of three-byte luxels at offset 0, then 12 bytes of 0x42 that fill a 2 x 2
    // block read from source.size() - 12.
    const std::string source = std::string(3 * 17 * 17, '\x21') + std::string(3 * 4, '\x42');
};

using Rgba4 = std::array<uint8_t, 4>;
// What texels read when no block wrote them, or a block wrote them without light data.
const Rgba4 WHITE_TEXEL = {255, 255, 255, 255};
} // namespace

TEST_F(LightDataLoaderTest, BlocksGoLowestThenLeftmost)
{
    CountedUploads counted;
    CLightDataLoader atlas(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    re_bsp_face_s first = Face(17, 17, 0), second = Face(17, 17, 0), small = Face(2, 2);
    atlas.AllocBlock(first, &first.lightmapPage);
    atlas.AllocBlock(second, &second.lightmapPage);
    EXPECT_EQ(std::make_pair(first.atlasS, first.atlasT), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(second.atlasS, second.atlasT), std::make_pair(17, 0));
    EXPECT_EQ(second.lightmapPage, 0);
    atlas.AllocBlock(small, &small.lightmapPage);
    // Row 0 is tried before any lower row, and x 0 to 33 are taken there, so the 2 x 2 block
    // starts at 34.
    EXPECT_EQ(std::make_pair(small.atlasS, small.atlasT), std::make_pair(34, 0));
    // The right edge's last start is never tried: a block of half the page goes under the first.
    re_bsp_face_s halves[3] = {Face(512, 512), Face(512, 512), Face(512, 512)};
    CLightDataLoader fresh(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    for (re_bsp_face_s& half : halves)
        fresh.AllocBlock(half, &half.lightmapPage);
    // A start at 512 would be the row's last, so the second half goes below the first at (0, 512)
    // and the third no longer fits on page 0.
    EXPECT_EQ(std::make_pair(halves[1].atlasS, halves[1].atlasT), std::make_pair(0, 512));
    EXPECT_EQ(std::make_pair(halves[2].atlasS, halves[2].atlasT), std::make_pair(0, 0));
    EXPECT_EQ(halves[1].lightmapPage, 0);
    EXPECT_EQ(halves[2].lightmapPage, 1) << "overflow to the next page";
    // Moving to page 1 uploaded page 0; no loader here has called UploadBlock for its last page.
    EXPECT_EQ(g_uploads.size(), 1u);
}

TEST_F(LightDataLoaderTest, BlocksWriteTheirLuxelsOpaqueOnlyWhenWhollyInTheSource)
{
    CountedUploads counted;
    const std::string tail = source.substr(source.size() - 12);
    // Only all 12 bytes at source.size() - 12 give opaque 0x42; -1, -5, source.size() - 11 (one
    // byte past the end) and the NO_LIGHT flag over good data give white.
    struct Case
    {
        int32_t offset;
        int32_t flags;
        Rgba4 expected;
    } cases[] = {
        {int32_t(source.size() - 12), 0, {0x42, 0x42, 0x42, 255}},
        {-1, 0, WHITE_TEXEL},
        {int32_t(source.size() - 11), 0, WHITE_TEXEL},
        {-5, 0, WHITE_TEXEL},
        {int32_t(source.size() - 12), RE_BSP_TEXINFO_NO_LIGHT, WHITE_TEXEL},
    };
    for (const Case& c : cases)
    {
        CLightDataLoader atlas(reinterpret_cast<const uint8_t*>(source.data()), source.size());
        info.flags = c.flags;
        // The 3 x 3 filler takes (0, 0) so the tested block lands at (3, 0), away from the page's
        // corner.
        re_bsp_face_s filler = Face(3, 3), face = Face(2, 2, c.offset);
        atlas.AllocBlock(filler, &filler.lightmapPage);
        // Preset to 7 so the check below shows AllocBlock wrote the page.
        face.lightmapPage = 7;
        atlas.AllocBlock(face, &face.lightmapPage);
        EXPECT_EQ(std::make_pair(face.atlasS, face.atlasT), std::make_pair(3, 0)) << c.offset;
        EXPECT_EQ(face.lightmapPage, 0) << c.offset;
        EXPECT_EQ(Pixel(atlas, 3, 0), c.expected) << c.offset;
        EXPECT_EQ(Pixel(atlas, 4, 1), c.expected) << c.offset;
        // (5, 0) right of the block and (3, 2) below it stay white: the block writes only its own
        // 2 x 2.
        EXPECT_EQ(Pixel(atlas, 5, 0), WHITE_TEXEL) << c.offset;
        EXPECT_EQ(Pixel(atlas, 3, 2), WHITE_TEXEL) << c.offset;
    }
}

TEST_F(LightDataLoaderTest, WithoutSourceOrForSkyNothingIsPlaced)
{
    CountedUploads counted;
    CLightDataLoader empty(nullptr, 0);
    re_bsp_face_s face = Face(2, 2, 0);
    face.atlasS = 9;
    // A loader without light data places nothing: atlasS keeps its preset 9.
    empty.AllocBlock(face, &face.lightmapPage);
    EXPECT_EQ(face.atlasS, 9);
    CLightDataLoader atlas(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    face.flags = RE_BSP_FACE_SKY;
    // A sky face is not placed even when light data is there.
    atlas.AllocBlock(face, &face.lightmapPage);
    EXPECT_EQ(face.atlasS, 9);
    empty.UploadBlock();
    EXPECT_EQ(g_uploads.size(), 1u) << "the last page is uploaded all the same";
}

TEST_F(LightDataLoaderTest, NoPageAfterTheSixtyFourthAndFullForBlocksLargerThanAPage)
{
    CountedUploads counted;
    CLightDataLoader atlas(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    std::vector<int32_t> pages;
    for (int i = 0; i < 66; ++i)
    {
        // A 1023 x 1023 block fills a page, so face i asks for page i.
        re_bsp_face_s page = Face(1023, 1023);
        atlas.AllocBlock(page, &page.lightmapPage);
        pages.push_back(page.lightmapPage);
    }
    EXPECT_EQ(pages[63], 63);
    // From the 65th face on, page -1 means no page was given.
    EXPECT_EQ(pages[64], -1);
    EXPECT_EQ(pages[65], -1);
    EXPECT_EQ(atlas.UploadedPages(), 64);
    EXPECT_EQ(g_uploads.size(), 64u);
    // Two faces were refused past the limit, yet its message is printed once.
    EXPECT_EQ(std::count(host.prints.begin(), host.prints.end(),
                         "CLightDataLoader::UploadBlock() - достигнуто MAX_LIGHTMAPS\n"),
              1);
    EXPECT_EQ(atlas.PageName(-1), 0u);

    CLightDataLoader fresh(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    // No start on the row is left for a 1024-wide block, and 1025 rows exceed the page; each
    // prints "full", gets page 0 and keeps its position of -3.
    re_bsp_face_s wide = Face(1024, 1), tall = Face(1, 1025);
    for (re_bsp_face_s* face : {&wide, &tall})
    {
        host.ClearRecords();
        face->atlasS = face->atlasT = -3;
        fresh.AllocBlock(*face, &face->lightmapPage);
        EXPECT_TRUE(Printed("AllocBlock(): full"));
        EXPECT_EQ(face->lightmapPage, 0);
        EXPECT_EQ(face->atlasS, -3);
    }
}

TEST_F(LightDataLoaderTest, PagesAreUploadedAsTextures)
{
    CLightDataLoader atlas(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    re_bsp_face_s face = Face(2, 2, int32_t(source.size() - 12));
    atlas.AllocBlock(face, &face.lightmapPage);
    atlas.UploadBlock();
    // Without CountedUploads the page goes to GL, and TexturePixels reads it back.
    const std::vector<uint8_t> pixels = TexturePixels(atlas.PageName(0));
    ASSERT_EQ(pixels.size(), ROW * CLightDataLoader::PAGE_SIZE);
    // Row 0 of the page is the texture's first row.
    EXPECT_THAT(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 12),
                ElementsAre(0x42, 0x42, 0x42, 255, 0x42, 0x42, 0x42, 255, 255, 255, 255, 255));
    // Second row, second texel: still inside the 2 x 2 block.
    EXPECT_EQ(pixels[ROW + 4], 0x42);
    // The third row lies outside the block and stays white.
    EXPECT_EQ(pixels[2 * ROW], 255);
}

TEST_F(LightDataLoaderTest, WorldBlocksFollowTheFacesAndTheDeluxeAtlasPlacesAlike)
{
    CountedUploads counted;
    BspBuilder bsp = BoxRoomBsp(256.0f);
    // Six faces of 17 x 17 three-byte luxels of 0x10; the .dlit file gives as many bytes of 0x20.
    bsp.lighting.assign(6 * 17 * 17 * 3, '\x10');
    game.write("maps/test.dlit", DeluxeFile(std::string(6 * 17 * 17 * 3, '\x20')));
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    const std::vector<re_bsp_face_s>& faces = world->Faces();
    EXPECT_EQ(std::make_pair(faces[0].atlasS, faces[0].atlasT), std::make_pair(0, 0));
    // The second face goes right of the first on row 0, as in BlocksGoLowestThenLeftmost.
    EXPECT_EQ(std::make_pair(faces[1].atlasS, faces[1].atlasT), std::make_pair(17, 0));
    for (const re_bsp_face_s& face : faces)
        EXPECT_EQ(face.deluxePage, face.lightmapPage);
    // (17, 16) is the bottom row of face 1's block, and (17, 17) just below it is unwritten.
    EXPECT_EQ(Pixel(*world->LightmapAtlas(), 17, 16), (Rgba4{0x10, 0x10, 0x10, 255}));
    EXPECT_EQ(Pixel(*world->DeluxeAtlas(), 17, 16), (Rgba4{0x20, 0x20, 0x20, 255}));
    EXPECT_EQ(Pixel(*world->DeluxeAtlas(), 17, 17), WHITE_TEXEL);
    EXPECT_EQ(g_uploads.size(), 2u) << "each atlas's last page";
}

TEST_F(LightDataLoaderTest, WorldWithoutLightingStillUploadsItsFirstPage)
{
    BspBuilder bsp = BoxRoomBsp();
    bsp.lighting.clear();
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    EXPECT_EQ(world->LightmapAtlas()->UploadedPages(), 1);
    for (const re_bsp_face_s& face : world->Faces())
        EXPECT_EQ(face.lightmapPage, 0);
    // No lighting shows full brightness.
    const std::vector<uint8_t> pixels = TexturePixels(world->LightmapAtlas()->PageName(0));
    // Every byte 255: colour and alpha of every texel.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 255), std::ptrdiff_t(pixels.size()));
}
