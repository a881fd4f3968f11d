/*
 * Checks SpriteFileReader against sprite files built in memory by SpzFile and PackedSpzFrame. A
 * 16-byte header must carry a frame count from 1 to MAX_SPRITE_FRAMES. Each frame after it comes
 * back as Read, Damaged or Truncated. ReadAll drives the reader in the same order the loader uses:
 * the header first, then frames by index until the bytes run out or a frame is cut. Messages land
 * in conlog.txt in the directory an AppDirectoryScope sets up, and the tests find them there by
 * their text.
 */
#include "engine/SpriteFile.h"

#include "tests/support/AppDirectoryScope.h"
#include "tests/support/SpzBuilder.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
using Result = SpriteFileReader::FrameResult;

// B, G, R triples of a 2 x 2 frame, bottom row first.
const std::vector<uint8_t> BGR_2X2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

SpriteFileReader ReaderOf(const std::string& bytes)
{
    // The name test.spz is what the reader writes into every log message the tests look for.
    return SpriteFileReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "test.spz");
}

// Reads every frame the way the loader does, collecting the results.
std::vector<Result> ReadAll(const std::string& bytes, std::vector<SpriteFrame>* frames = nullptr)
{
    SpriteFileReader reader = ReaderOf(bytes);
    std::vector<Result> results;
    if (!reader.readHeader())
        return results;
    while (reader.hasMore())
    {
        SpriteFrame frame;
        // The frame index is the number of results so far, so a damaged frame still uses up its
        // number and the second frame is logged as frame 1.
        results.push_back(reader.readFrame(int32_t(results.size()), frame));
        if (frames)
            frames->push_back(frame);
        // A truncated frame leaves no way to find the next one, so reading stops after it; a
        // damaged frame does not stop the loop.
        if (results.back() == Result::Truncated)
            break;
    }
    return results;
}
} // namespace

TEST(SpriteFile, HeaderFieldsAreRead)
{
    std::string bytes = SpzFile(4, 77, 2, {});
    std::optional<SpriteHeader> header = ReaderOf(bytes).readHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frameCount, 4);
    EXPECT_EQ(header->headerValue, 77);
    EXPECT_EQ(header->frameCountAdjust, 2);
}

TEST(SpriteFile, HeaderWithoutSaneFrameCountIsRefused)
{
    AppDirectoryScope app;
    // Zero, negative and past-limit counts are each refused; only the message for zero is checked
    // below.
    for (int32_t count : {0, -1, MAX_SPRITE_FRAMES + 1, INT32_MIN})
    {
        SCOPED_TRACE(count);
        EXPECT_FALSE(ReaderOf(SpzFile(count, 0, 0, {})).readHeader());
    }
    // Fifteen bytes is one short of the header, so the header is reported as cut rather than as
    // having a bad count.
    EXPECT_FALSE(ReaderOf(SpzFile(1, 0, 0, {}).substr(0, 15)).readHeader());
    EXPECT_NE(app.read("conlog.txt").find("неверное число кадров в спрайте test.spz: 0"), std::string::npos);
    EXPECT_NE(app.read("conlog.txt").find("заголовок спрайта test.spz обрезан"), std::string::npos);
}

TEST(SpriteFile, FramePixelsAreUnpackedWithRedAndBlueSwapped)
{
    std::vector<uint8_t> bgra = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<SpriteFrame> frames;
    EXPECT_EQ(ReadAll(SpzFile(2, 0, 0, {PackedSpzFrame(2, 2, 24, BGR_2X2), PackedSpzFrame(2, 1, 32, bgra)}),
                      &frames),
              (std::vector<Result>{Result::Read, Result::Read}));
    EXPECT_EQ(frames[0].width, 2);
    EXPECT_EQ(frames[0].height, 2);
    EXPECT_EQ(frames[0].bitsPerPixel, 24);
    // Each B, G, R triple comes back reversed to R, G, B, so 1, 2, 3 becomes 3, 2, 1.
    EXPECT_EQ(frames[0].pixels, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    EXPECT_EQ(frames[1].bitsPerPixel, 32);
    // With 32 bits the fourth byte of each pixel stays in place: 1, 2, 3, 4 becomes 3, 2, 1, 4.
    EXPECT_EQ(frames[1].pixels, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

// A frame whose fields cannot describe its pixels is reported and skipped; the next one still loads.
TEST(SpriteFile, DamagedFrameIsSkipped)
{
    struct Case
    {
        const char* what;
        std::function<void(SpzFrame&)> damage;
    };
    // Each case breaks one field of an otherwise sound 2 x 2, 24-bit frame whose pixels take 2 x 2
    // x 3 = 12 bytes, which is why 13 is a wrong unpacked size.
    const Case cases[] = {
        {"16 bits per pixel", [](SpzFrame& f) { f.bitsPerPixel = 16; }},
        {"8 bits per pixel", [](SpzFrame& f) { f.bitsPerPixel = 8; }},
        {"zero width", [](SpzFrame& f) { f.width = 0; }},
        {"negative height", [](SpzFrame& f) { f.height = -2; }},
        {"width past 65535", [](SpzFrame& f) { f.width = 65536; }},
        {"unpacked size not width x height x bytes", [](SpzFrame& f) { f.unpackedSize = 13; }},
        {"packed size past the frame", [](SpzFrame& f) { f.packedSize += 1; }},
        {"negative packed size", [](SpzFrame& f) { f.packedSize = -1; }},
        {"more pixels than deflate can pack into the bytes",
         [](SpzFrame& f)
         {
             // 65535 x 65535 x 4 bytes cannot be held in an int32, and INT32_MAX is far beyond
             // what the frame's few packed bytes could inflate to.
             f.width = f.height = 65535;
             f.bitsPerPixel = 32;
             f.unpackedSize = INT32_MAX;
         }},
        {"huge frame in few bytes",
         [](SpzFrame& f)
         {
             f.width = 8192;
             f.height = 8192;
             f.bitsPerPixel = 24;
             // The fields agree with each other at 8192 x 8192 x 3 = 201326592 bytes, yet the
             // packed data is only what 12 bytes pack to, so the size alone must mark the frame as
             // damaged.
             f.unpackedSize = 8192 * 8192 * 3;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh directory per case keeps one damaged frame per log, so the message found belongs
        // to this case.
        AppDirectoryScope app;
        SpzFrame damaged = PackedSpzFrame(2, 2, 24, BGR_2X2);
        c.damage(damaged);
        std::vector<SpriteFrame> frames;
        EXPECT_EQ(ReadAll(SpzFile(2, 0, 0, {damaged, PackedSpzFrame(2, 2, 24, BGR_2X2)}), &frames),
                  (std::vector<Result>{Result::Damaged, Result::Read}));
        // The sound frame after the damaged one still unpacks to its 12 bytes.
        EXPECT_EQ(frames[1].pixels.size(), 12u);
        EXPECT_NE(app.read("conlog.txt").find("кадр 0 спрайта test.spz повреждён"), std::string::npos);
    }
}

// Nothing after a frame that runs past the end, or whose length cannot lead to the next one, is read.
TEST(SpriteFile, TruncatedFrameEndsReading)
{
    const std::string whole =
        SpzFile(2, 0, 0, {PackedSpzFrame(2, 2, 24, BGR_2X2), PackedSpzFrame(2, 2, 24, BGR_2X2)});
    // The second frame starts after the 16-byte header and the whole first frame.
    const size_t secondFrame = 16 + SpzFrameBytes(PackedSpzFrame(2, 2, 24, BGR_2X2)).size();

    AppDirectoryScope app;
    EXPECT_EQ(ReadAll(whole.substr(0, whole.size() - 1)),
              (std::vector<Result>{Result::Read, Result::Truncated}));
    // Keeping ten bytes of the second frame cuts it inside its own fields, not only in its packed
    // data.
    EXPECT_EQ(ReadAll(whole.substr(0, secondFrame + 10)),
              (std::vector<Result>{Result::Read, Result::Truncated}));
    EXPECT_NE(app.read("conlog.txt").find("кадр 1 спрайта test.spz обрезан"), std::string::npos);

    // A length below 24, the frame's fixed part, or one reaching past the end points to no next
    // frame, so the first frame is already Truncated and the second is never read.
    for (int32_t length : {0, -24, 23, INT32_MAX})
    {
        SCOPED_TRACE(length);
        SpzFrame frame = PackedSpzFrame(2, 2, 24, BGR_2X2);
        frame.length = length;
        EXPECT_EQ(ReadAll(SpzFile(2, 0, 0, {frame, PackedSpzFrame(2, 2, 24, BGR_2X2)})),
                  (std::vector<Result>{Result::Truncated}));
    }
}

// A packed stream that does not unpack to the stated size is reported; the missing bytes stay zero.
TEST(SpriteFile, ShortPackedStreamLeavesZeros)
{
    AppDirectoryScope app;
    SpzFrame frame = PackedSpzFrame(2, 2, 24, BGR_2X2);
    frame.packed.resize(4); // the zlib header and the start of a block
    // Size and length follow the cut stream, so only the inflated size disagrees and the frame
    // still counts as Read.
    frame.packedSize = int32_t(frame.packed.size());
    frame.length = int32_t(24 + frame.packed.size());
    std::vector<SpriteFrame> frames;
    EXPECT_EQ(ReadAll(SpzFile(1, 0, 0, {frame}), &frames), (std::vector<Result>{Result::Read}));
    ASSERT_EQ(frames[0].pixels.size(), 12u);
    // At most the first pixel comes out of the cut stream.
    EXPECT_EQ(std::vector<uint8_t>(frames[0].pixels.begin() + 3, frames[0].pixels.end()),
              std::vector<uint8_t>(9, 0));
    // The mismatch is logged as a block that names the file, the packed size and the frame number.
    std::string log = app.read("conlog.txt");
    EXPECT_NE(log.find("=====R_LoadSprite(): test.spz =====\n"
                       "Внимание: распакованный размер спрайта не совпадает с указанным!\n"),
              std::string::npos);
    EXPECT_NE(log.find("szFrameDataPacked: " + std::to_string(frame.packedSize) +
                       ", frame: 0\n"
                       "=============================\n"),
              std::string::npos);
}
