/*
 * Builds sprite test files. PackedSpzFrame compresses pixels with zlib and fills a frame whose
 * header fields agree with the packed data. SpzFrameBytes lays out its six int32 fields and the
 * stream, and SpzFile puts a 16-byte header in front of the frames. Fields are copied in host byte
 * order.
 */
#include "tests/support/SpzBuilder.h"

#include <cstring>
#include <zlib.h>

namespace
{
void AppendI32(std::string& out, int32_t value)
{
    char bytes[4];
    memcpy(bytes, &value, sizeof(bytes));
    out.append(bytes, sizeof(bytes));
}
} // namespace

SpzFrame PackedSpzFrame(int32_t width, int32_t height, int32_t bitsPerPixel,
                        const std::vector<uint8_t>& pixels)
{
    // compressBound gives the worst-case output size, so the buffer is large enough before
    // compress runs.
    uLongf packedSize = compressBound(uLong(pixels.size()));
    std::string packed(packedSize, '\0');
    // compress updates packedSize to the bytes actually produced, and the resize trims the buffer
    // to that.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, pixels.data(), uLong(pixels.size()));
    packed.resize(packedSize);

    SpzFrame frame;
    frame.width = width;
    frame.height = height;
    frame.unpackedSize = int32_t(pixels.size());
    frame.packedSize = int32_t(packed.size());
    frame.bitsPerPixel = bitsPerPixel;
    // Six int32 header fields make 24 bytes, so 10 packed bytes give a length of 34.
    frame.length = int32_t(24 + packed.size());
    frame.packed = std::move(packed);
    return frame;
}

std::string SpzFrameBytes(const SpzFrame& frame)
{
    std::string out;
    for (int32_t field :
         {frame.length, frame.width, frame.height, frame.unpackedSize, frame.packedSize, frame.bitsPerPixel})
        AppendI32(out, field);
    return out + frame.packed;
}

std::string SpzFile(int32_t frameCount, int32_t headerValue, int32_t frameCountAdjust,
                    const std::vector<SpzFrame>& frames)
{
    // The frame count is written as given, independent of frames.size().
    std::string out = "SPZ0";
    AppendI32(out, frameCount);
    AppendI32(out, headerValue);
    AppendI32(out, frameCountAdjust);
    for (const SpzFrame& frame : frames)
        out += SpzFrameBytes(frame);
    return out;
}
