/*
 * Builds in memory the files the credits scene tests load: solid 8 x 8 PNG pictures, a sprite
 * whose frames are all one half-opaque square, and a pak archive holding a font, both pictures
 * and, if given, the walker. UseCreditsArchive writes that archive into the program folder and
 * restarts the file system, so it must run before anything loads from the archive.
 */
#include "tests/ui/CreditsFiles.h"

#include "core/FileSystem.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/SpzBuilder.h"
#include "tests/support/XfntBuilder.h"

#include <cstdint>
#include <vector>

namespace
{
std::string SolidPng(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels;
    // 64 pixels of 4 bytes each give the 256 bytes the 8 x 8, 4-channel encoder expects.
    for (int i = 0; i < 8 * 8; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    return EncodePicture(PictureFormat::Png, 8, 8, 4, pixels);
}
} // namespace

std::string CreditsTestWalker(int frames, int countAdjust)
{
    // B, G, R, A, the bottom row first.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < CREDITS_TEST_WALKER_SIZE; ++y)
    {
        for (int x = 0; x < CREDITS_TEST_WALKER_SIZE; ++x)
        {
            // In BGRA order {255, 0, 0, 255} is opaque blue, so columns 0 to 3 are blue and
            // columns 4 to 7 have alpha 0.
            if (x < CREDITS_TEST_WALKER_SIZE / 2)
                pixels.insert(pixels.end(), {255, 0, 0, 255});
            else
                pixels.insert(pixels.end(), {0, 0, 0, 0});
        }
    }
    const SpzFrame frame = PackedSpzFrame(CREDITS_TEST_WALKER_SIZE, CREDITS_TEST_WALKER_SIZE, 32, pixels);
    // Every frame is a copy of the one packed frame, and `frames` with `countAdjust` goes into the
    // header unchanged.
    return SpzFile(frames, 0, countAdjust, std::vector<SpzFrame>(size_t(frames), frame));
}

std::string CreditsTestArchive(const std::string& walker)
{
    XfntBuilder font;
    font.spaceAdvance(7);
    // Codes 33 to 255 get glyphs, while the space is given only its advance.
    for (int code = 33; code < 256; ++code)
        font.glyph(static_cast<unsigned char>(code), 0, 6, 10, 7);
    PakBuilder pak;
    pak.add("credits/Gothic.xft", font.build())
        .add("credits/background.png", SolidPng(255, 0, 0))
        .add("credits/foreground.png", SolidPng(0, 255, 0));
    // An empty walker leaves the entry out, so the scene finds no sprite.
    if (!walker.empty())
        pak.add("credits/walker.spz", walker);
    return pak.build();
}

void UseCreditsArchive(const TempDir& programFolder, const std::string& archive)
{
    programFolder.write("credits.pak", archive);
    QTE_FS_Shutdown();
    QTE_FS_Init();
}
