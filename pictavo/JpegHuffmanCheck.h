#pragma once

#include <cstdint>

// False when the bytes are a JPEG file one of whose Huffman tables (DHT segments) lists more than 256
// codes. The JPEG decoder the library uses writes such a table past its arrays, so the file is refused
// before the decoder reads it. Any other content answers true.
bool JpegHuffmanTablesFit(const uint8_t* data, int32_t size);
