#pragma once

#include <cstddef>

// The XFNT font file (little-endian), shared by the font reader and the tool that makes the editor's
// fonts:
//   0   4  the bytes 'X' 'F' 'N' 'T'
//   8   1  space advance in pixels, unsigned
//   12  4  image offset from the start of the file, unsigned
//   24 + 24 c  the glyph record of the Windows-1251 code c, for c from 0 to 255
// then, at the image offset, one whole image (an XRAW block or a picture file). Other bytes are unused.
//
// Glyph record:
//   0   1  x offset in pixels, signed: moves the pen before the glyph
//   2   2  width in pixels, signed
//   4   2  height in pixels, signed
//   6   1  advance in pixels, unsigned: moves the pen after the glyph
//   8   4  s0, float: left edge
//   12  4  t0, float: first row, counted from the image's top
//   16  4  s1, float: right edge
//   20  4  t1, float: last row, counted from the image's top
namespace xfnt
{
constexpr char MAGIC[4] = {'X', 'F', 'N', 'T'};
constexpr size_t SPACE_ADVANCE_OFFSET = 8;
constexpr size_t IMAGE_OFFSET_OFFSET = 12;
constexpr size_t HEADER_SIZE = 24;
constexpr size_t GLYPH_COUNT = 256;
constexpr size_t GLYPH_RECORD_SIZE = 24;
constexpr size_t GLYPH_TABLE_END = HEADER_SIZE + GLYPH_COUNT * GLYPH_RECORD_SIZE;

} // namespace xfnt
