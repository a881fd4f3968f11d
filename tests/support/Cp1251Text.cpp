/*
 * Converts through iconv into a buffer sized to the input, then trims the buffer to the bytes
 * actually written.
 */
#include "tests/support/Cp1251Text.h"

#include <gtest/gtest.h>

#include <iconv.h>

std::string ToWindows1251(const std::string& utf8)
{
    iconv_t convert = iconv_open("CP1251", "UTF-8");
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    // CP1251 writes one byte per character and UTF-8 takes at least one, so an output as long as
    // the input is enough.
    std::string out(in.size(), '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<size_t>(-1));
    iconv_close(convert);
    out.resize(out.size() - outLeft);
    return out;
}
