/*
 * Holds a sprite's header settings, palette and frames, and serialises them in build. The offset
 * methods recompute the same layout without building, so their positions match build's output for
 * the same builder state. Tests then damage one field with setInt32 or setUint16.
 */
#include "tests/support/SprBuilder.h"

#include "core/common/ByteWriter.h"

#include <cstring>

SprBuilder::Picture SprBuilder::Filled(int32_t width, int32_t height, uint8_t index)
{
    // Multiplying as size_t keeps a large width times height from overflowing int.
    return {width, height, std::vector<uint8_t>(size_t(width) * size_t(height), index)};
}

SprBuilder& SprBuilder::version(int32_t value)
{
    m_version = value;
    return *this;
}

SprBuilder& SprBuilder::type(int32_t value)
{
    m_type = value;
    return *this;
}

SprBuilder& SprBuilder::textureFormat(int32_t value)
{
    m_textureFormat = value;
    return *this;
}

SprBuilder& SprBuilder::size(int32_t width, int32_t height)
{
    m_size = {width, height};
    return *this;
}

SprBuilder& SprBuilder::colour(uint8_t index, uint8_t r, uint8_t g, uint8_t b)
{
    m_palette[index] = {r, g, b};
    return *this;
}

SprBuilder& SprBuilder::frame(const Picture& picture)
{
    // A single frame has no intervals and exactly one picture.
    m_frames.push_back({false, {}, {picture}});
    return *this;
}

SprBuilder& SprBuilder::group(const std::vector<float>& intervals, const std::vector<Picture>& pictures)
{
    m_frames.push_back({true, intervals, pictures});
    return *this;
}

size_t SprBuilder::headerSize() const
{
    // In version 2, ten 4-byte fields (40), the 2-byte palette count (42) and 256 three-byte
    // colours make 810. Older versions have nine 4-byte fields, 36.
    return m_version == 2 ? HEADER_SIZE : OLD_HEADER_SIZE;
}

size_t SprBuilder::pictureSize(const Picture& picture)
{
    return PICTURE_HEADER_SIZE + picture.indices.size();
}

size_t SprBuilder::frameOffset(size_t frame) const
{
    size_t offset = headerSize();
    for (size_t i = 0; i < frame; ++i)
    {
        const Frame& f = m_frames[i];
        // Each frame has a 4-byte kind field. A group adds a 4-byte picture count and 4 bytes per
        // interval. Example: version 2 with two single 2 x 2 frames puts frame 1 at 810 + 4 + 16 +
        // 4 = 834.
        offset += 4;
        if (f.group)
            offset += 4 + 4 * f.intervals.size();
        for (const Picture& picture : f.pictures)
            offset += pictureSize(picture);
    }
    return offset;
}

size_t SprBuilder::pictureOffset(size_t frame, size_t picture) const
{
    const Frame& f = m_frames[frame];
    // Skips the kind field; a group's count and intervals come before its first picture.
    size_t offset = frameOffset(frame) + 4;
    if (f.group)
        offset += 4 + 4 * f.intervals.size();
    for (size_t i = 0; i < picture; ++i)
        offset += pictureSize(f.pictures[i]);
    return offset;
}

std::string SprBuilder::build() const
{
    // An explicit size wins. Otherwise the first picture's size is used, and with no picture at
    // all the header gets 0 x 0.
    std::array<int32_t, 2> size = {0, 0};
    if (m_size)
        size = *m_size;
    else if (!m_frames.empty() && !m_frames[0].pictures.empty())
        size = {m_frames[0].pictures[0].width, m_frames[0].pictures[0].height};

    ByteWriter out;
    out.writeBytes("IDSP", 4);
    out.write(m_version);
    out.write(m_type);
    // Version 2 has the texture format here, and its palette after the fields the versions share.
    if (m_version == 2)
        out.write(m_textureFormat);
    out.write(0.0f); // bounding radius
    out.write(size[0]);
    out.write(size[1]);
    out.write(int32_t(m_frames.size()));
    out.write(0.0f);       // beam length
    out.write(int32_t(0)); // synchronisation
    if (m_version == 2)
    {
        // The count is always 256, however many entries colour() set; unset entries go out as zero
        // bytes.
        out.write(uint16_t(256));
        for (const auto& entry : m_palette)
            out.writeBytes(entry.data(), entry.size());
    }
    for (const Frame& frame : m_frames)
    {
        out.write(int32_t(frame.group ? 1 : 0));
        if (frame.group)
        {
            // The count is taken from the pictures and the intervals are written separately, so
            // the two lists can differ in length. frameOffset follows the same rule.
            out.write(int32_t(frame.pictures.size()));
            for (float interval : frame.intervals)
                out.write(interval);
        }
        for (const Picture& picture : frame.pictures)
        {
            // The origin centres the picture. Division truncates, so width 5 gives -2 and height 5
            // gives 2.
            out.write(int32_t(-picture.width / 2));
            out.write(int32_t(picture.height / 2));
            out.write(picture.width);
            out.write(picture.height);
            out.writeBytes(picture.indices.data(), picture.indices.size());
        }
    }
    return std::string(out.bytes().begin(), out.bytes().end());
}

void SprBuilder::setInt32(std::string& file, size_t position, int32_t value)
{
    // Copies the value's bytes in host order over four bytes at position, which must lie inside
    // the file.
    memcpy(file.data() + position, &value, sizeof(value));
}

void SprBuilder::setUint16(std::string& file, size_t position, uint16_t value)
{
    memcpy(file.data() + position, &value, sizeof(value));
}
