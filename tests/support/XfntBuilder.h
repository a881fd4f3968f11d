#pragma once

#include <cstdint>
#include <string>

// Builds an XFNT font file in memory: the header, 256 glyph records (all zero until set) and the
// image. The default image is a 4 x 4 XRAW block of opaque white, so that every glyph drawn from it
// is a solid rectangle in the printing colour.
class XfntBuilder
{
public:
    XfntBuilder();

    XfntBuilder& spaceAdvance(uint8_t advance);
    // Texture coordinates span the whole image.
    XfntBuilder& glyph(unsigned char code, int8_t xOffset, int16_t width, int16_t height, uint8_t advance);
    XfntBuilder& image(const std::string& bytes);
    // Overrides the image offset the header gives; by default the image follows the glyph records.
    XfntBuilder& imageOffset(uint32_t offset);
    std::string build() const;

    // The whole-image XRAW block of opaque white.
    static std::string WhiteImage();

private:
    std::string m_records;
    std::string m_image;
    uint8_t m_spaceAdvance = 0;
    int64_t m_imageOffset = -1;
};
