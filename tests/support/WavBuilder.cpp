/*
 * Writes a complete WAV file as a string: the RIFF header, a 16-byte format chunk and a data chunk
 * of sine samples, with every number stored little-endian by Put16 and Put32.
 */
#include "tests/support/WavBuilder.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace
{
void Put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}
} // namespace

std::string ToneWav(double seconds, double frequency, double amplitude)
{
    constexpr uint32_t rate = 44100;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataSize = frames * 2;
    std::string out = "RIFF";
    // The RIFF size counts everything after itself: 4 bytes of WAVE, 24 of format chunk and 8 of
    // data header, plus the samples.
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataSize);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(value * 32767.0)));
    }
    return out;
}
