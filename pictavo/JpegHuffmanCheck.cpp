#include "pictavo/JpegHuffmanCheck.h"

#include "core/common/ByteReader.h"

namespace
{
constexpr uint8_t MARKER_PREFIX = 0xFF;
constexpr uint8_t SOI = 0xD8;
constexpr uint8_t SOS = 0xDA;
constexpr uint8_t DHT = 0xC4;
constexpr int MAX_HUFFMAN_CODES = 256;

// The file's bytes as the decoder reads them: 0 past the end.
struct JpegBytes
{
    ByteReader reader;

    uint8_t Byte() { return reader.read<uint8_t>().value_or(0); }
    int Word()
    {
        const int high = Byte();
        return high << 8 | Byte();
    }
    void Skip(int count)
    {
        for (; count > 0 && reader.remaining() > 0; --count)
            Byte();
    }
    // After a 0xFF: the fill bytes 0xFF are passed over; the marker that follows them.
    uint8_t Marker()
    {
        uint8_t marker = Byte();
        while (marker == MARKER_PREFIX)
            marker = Byte();
        return marker;
    }
};

// Reads a DHT segment after its marker as the decoder does. False when a table lists more codes than
// its arrays hold; a segment the decoder refuses for another reason ends the reading.
bool SegmentFits(JpegBytes& in)
{
    int left = in.Word() - 2;
    while (left > 0)
    {
        const uint8_t kind = in.Byte();
        if ((kind >> 4) > 1 || (kind & 15) > 3)
            return true;
        int codes = 0;
        for (int length = 0; length < 16; ++length)
            codes += in.Byte();
        if (codes > MAX_HUFFMAN_CODES)
            return false;
        in.Skip(codes);
        left -= 17 + codes;
    }
    return true;
}
} // namespace

bool JpegHuffmanTablesFit(const uint8_t* data, int32_t size)
{
    JpegBytes in{ByteReader(data, size > 0 ? size_t(size) : 0)};
    if (in.Byte() != MARKER_PREFIX || in.Marker() != SOI)
        return true;
    // The segments before the first scan, walked by their lengths, so that the payload of an
    // application segment is never taken for a table.
    for (;;)
    {
        if (in.reader.remaining() == 0 || in.Byte() != MARKER_PREFIX)
            break;
        const uint8_t marker = in.Marker();
        if (marker == DHT)
        {
            if (!SegmentFits(in))
                return false;
        }
        else if (marker == SOS || marker == SOI || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9))
            break;
        else
            in.Skip(in.Word() - 2);
    }
    // From the first scan on, the decoder looks for markers in the coded data: every 0xFF (fill bytes
    // 0xFF) 0xC4 there can start a table.
    while (in.reader.remaining() > 0)
    {
        if (in.Byte() != MARKER_PREFIX || in.Marker() != DHT)
            continue;
        JpegBytes table = in;
        if (!SegmentFits(table))
            return false;
    }
    return true;
}
