/*
 * Reads a sprite file: a file header with the frame count, then frames that each start with six
 * 32-bit fields and carry zlib-packed pixels. readHeader checks the header and sets the reading
 * offset past it. Each readFrame call then reads the frame at the offset, moves the offset by the
 * frame's own length, checks the fields and unpacks the pixels. A damaged frame is skipped while
 * the next one can still be reached; a truncated one ends the reading.
 */
#include "engine/SpriteFile.h"

#include "core/ConsoleOutput.h"
#include "core/common/ByteReader.h"

#include <utility>
#include <zlib.h>

namespace
{
// Deflate never packs more than 1032 bytes into one, so a frame claiming more is damaged; the bound
// also keeps a few bytes of file from asking for gigabytes.
constexpr int64_t MAX_DEFLATE_RATIO = 1032;

// The frame header's fields in file order. The length covers the whole frame, this header
// included.
struct FrameFields
{
    int32_t length;
    int32_t width;
    int32_t height;
    int32_t unpackedSize;
    int32_t packedSize;
    int32_t bitsPerPixel;
};

// Reads the six fields in turn; if the data ends before any of them, the result is nullopt.
std::optional<FrameFields> ReadFrameFields(ByteReader& bytes)
{
    FrameFields fields;
    for (int32_t* field : {&fields.length, &fields.width, &fields.height, &fields.unpackedSize,
                           &fields.packedSize, &fields.bitsPerPixel})
    {
        std::optional<int32_t> value = bytes.read<int32_t>();
        if (!value)
            return std::nullopt;
        *field = *value;
    }
    return fields;
}

bool FieldsAreSound(const FrameFields& f)
{
    if (f.bitsPerPixel != 24 && f.bitsPerPixel != 32)
        return false;
    if (f.width < 1 || f.width > 65535 || f.height < 1 || f.height > 65535)
        return false;
    // The product is taken in 64 bits. For example, 64 × 32 at 32 bits must declare 8192 unpacked
    // bytes.
    if (int64_t(f.unpackedSize) != int64_t(f.width) * f.height * (f.bitsPerPixel / 8))
        return false;
    // The packed data must lie inside the frame, after its header.
    if (f.packedSize < 0 || f.packedSize > f.length - int32_t(SPRITE_FRAME_HEADER_SIZE))
        return false;
    // For 8192 unpacked bytes a frame needs at least 8 packed bytes, since 8 × 1032 = 8256.
    return f.unpackedSize <= int64_t(f.packedSize) * MAX_DEFLATE_RATIO;
}
} // namespace

SpriteFileReader::SpriteFileReader(const uint8_t* data, size_t size, const char* name)
    : m_file(data, size), m_name(name)
{
}

std::optional<SpriteHeader> SpriteFileReader::readHeader()
{
    ByteReader bytes = m_file;
    std::optional<int32_t> magic = bytes.read<int32_t>();
    std::optional<int32_t> frameCount = bytes.read<int32_t>();
    std::optional<int32_t> headerValue = bytes.read<int32_t>();
    std::optional<int32_t> frameCountAdjust = bytes.read<int32_t>();
    // All four header words are read before any is checked, so a short file gets one message that
    // gives its size.
    if (!magic || !frameCount || !headerValue || !frameCountAdjust)
    {
        QTE_Printf("R_LoadSprite(): заголовок спрайта %s обрезан (%zu байт)\n", m_name, m_file.size());
        return std::nullopt;
    }
    const SpriteHeader header{*frameCount, *headerValue, *frameCountAdjust};
    // A count of zero, a negative count or one above MAX_SPRITE_FRAMES is refused.
    if (header.frameCount < 1 || header.frameCount > MAX_SPRITE_FRAMES)
    {
        QTE_Printf("R_LoadSprite(): неверное число кадров в спрайте %s: %d\n", m_name, header.frameCount);
        return std::nullopt;
    }
    // readFrame reads from m_offset, starting here at the first frame.
    m_offset = SPRITE_HEADER_SIZE;
    return header;
}

SpriteFileReader::FrameResult SpriteFileReader::readFrame(int32_t frameNumber, SpriteFrame& frame)
{
    // m_offset never passes the file size, so at worst the remainder is empty and the field read
    // below fails.
    const ByteReader rest = *m_file.sub(m_offset, m_file.size() - m_offset);
    ByteReader header = rest;
    const std::optional<FrameFields> read = ReadFrameFields(header);
    if (!read)
    {
        QTE_Printf("R_LoadSprite(): кадр %d спрайта %s обрезан\n", frameNumber, m_name);
        // Moving to the end makes every later call report Truncated too.
        m_offset = m_file.size();
        return FrameResult::Truncated;
    }
    const FrameFields& fields = *read;
    // The length is the only way to the next frame: one that is too short or runs past the end
    // leaves nothing more to read.
    if (fields.length < int32_t(SPRITE_FRAME_HEADER_SIZE) || size_t(fields.length) > rest.size())
    {
        QTE_Printf("R_LoadSprite(): кадр %d спрайта %s обрезан (длина %d, осталось %zu байт)\n", frameNumber,
                   m_name, fields.length, rest.size());
        m_offset = m_file.size();
        return FrameResult::Truncated;
    }
    // The offset moves before the soundness check, so a damaged frame is stepped over and the next
    // one stays readable.
    m_offset += size_t(fields.length);

    if (!FieldsAreSound(fields))
    {
        QTE_Printf("R_LoadSprite(): кадр %d спрайта %s повреждён (%dx%d, %d бит, размер %d, сжатый %d), "
                   "пропускаю\n",
                   frameNumber, m_name, fields.width, fields.height, fields.bitsPerPixel, fields.unpackedSize,
                   fields.packedSize);
        return FrameResult::Damaged;
    }
    frame.width = fields.width;
    frame.height = fields.height;
    frame.bitsPerPixel = fields.bitsPerPixel;
    // The buffer is zero-filled to the declared size before unpacking.
    frame.pixels.assign(size_t(fields.unpackedSize), 0);
    // Only the packed bytes after the header go to zlib; FieldsAreSound has checked that they fit
    // inside the frame.
    unpack(frameNumber, *rest.sub(SPRITE_FRAME_HEADER_SIZE, size_t(fields.packedSize)), frame);
    return FrameResult::Read;
}

void SpriteFileReader::unpack(int32_t frameNumber, const ByteReader& packed, SpriteFrame& frame)
{
    const int32_t packedSize = int32_t(packed.size());
    const int32_t unpackedSize = int32_t(frame.pixels.size());
    // zlib writes at most the destination length it is given.
    uLongf produced = uLongf(unpackedSize);
    // produced goes in as the buffer's capacity and comes back as the number of bytes written. The
    // zlib result code is only printed.
    const int result = uncompress(frame.pixels.data(), &produced, packed.data(), uLong(packedSize));
    if (produced != uLongf(unpackedSize))
    {
        // The bytes zlib did not produce stay zero.
        QTE_Printf("=====R_LoadSprite(): %s =====", m_name);
        QTE_Printf("Внимание: распакованный размер спрайта не совпадает с указанным!");
        QTE_Printf("%d != %d (ZResult: %d)\n", int32_t(produced), unpackedSize, result);
        QTE_Printf("szFrameDataPacked: %d, frame: %d", packedSize, frameNumber);
        QTE_Printf("=============================");
    }
    // Swaps the first and third byte of each pixel, so B,G,R(,A) becomes R,G,B(,A). The step is 3
    // or 4, and the declared size is a whole number of pixels.
    const size_t step = size_t(frame.bitsPerPixel / 8);
    for (size_t i = 0; i + step <= frame.pixels.size(); i += step)
        std::swap(frame.pixels[i], frame.pixels[i + 2]);
}
