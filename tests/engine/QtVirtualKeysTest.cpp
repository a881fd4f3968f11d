/*
 * Table tests for QTE_VirtualKeyFromQt, which turns a Qt key, a keypad flag and a scan code into a
 * Windows virtual-key code, and for QTE_QtKeyFromVirtualKey, which goes back. Shifted symbols map
 * to their unshifted key. The scan code picks the left or right modifier and places letters from
 * non-Latin layouts. 0 stands for no mapping in both directions.
 */
#include "engine/QtVirtualKeys.h"

#include <Qt>
#include <gtest/gtest.h>

TEST(QtVirtualKeys, QtKeysGiveWindowsCodes)
{
    struct Case
    {
        int qtKey;
        bool keypad;
        uint32_t scanCode;
        uint8_t code;
    };
    // Scan codes change the result: Shift gives 16 with 0 but 160 with 50 and 161 with 62. The
    // Cyrillic letter 0x0426 gives 'W' with scan 25 but 0 without a scan code. MediaPlay gives 0
    // even with scan 172.
    const Case cases[] = {
        {Qt::Key_A, false, 0, 65},
        {Qt::Key_Z, false, 52, 90},
        {Qt::Key_0, false, 0, 48},
        {Qt::Key_ParenRight, false, 19, 48}, // Shift+0 is still the key 0
        {Qt::Key_F1, false, 0, 112},
        {Qt::Key_F12, false, 0, 123},
        {Qt::Key_Space, false, 0, 32},
        {Qt::Key_Escape, false, 0, 27},
        {Qt::Key_Return, false, 0, 13},
        {Qt::Key_Enter, true, 0, 13},
        {Qt::Key_Tab, false, 0, 9},
        {Qt::Key_Backtab, false, 0, 9},
        {Qt::Key_CapsLock, false, 0, 20},
        {Qt::Key_Delete, false, 0, 46},
        {Qt::Key_Left, false, 0, 37},
        {Qt::Key_Down, false, 0, 40},
        {Qt::Key_QuoteLeft, false, 49, 192},
        {Qt::Key_AsciiTilde, false, 49, 192},
        // Modifiers: the generic code without a scan code, the sided one with it.
        {Qt::Key_Shift, false, 0, 16},
        {Qt::Key_Shift, false, 50, 160},
        {Qt::Key_Shift, false, 62, 161},
        {Qt::Key_Control, false, 0, 17},
        {Qt::Key_Control, false, 37, 162},
        {Qt::Key_Control, false, 105, 163},
        {Qt::Key_Alt, false, 0, 18},
        {Qt::Key_Alt, false, 64, 164},
        {Qt::Key_Alt, false, 108, 165},
        {Qt::Key_AltGr, false, 0, 165},
        {Qt::Key_Meta, false, 64, 164}, // Shift+Alt reported as Meta is still the left Alt
        // The numeric pad.
        {Qt::Key_0, true, 90, 96},
        {Qt::Key_9, true, 81, 105},
        {Qt::Key_Asterisk, true, 0, 106},
        {Qt::Key_Plus, true, 0, 107},
        {Qt::Key_Minus, true, 0, 109},
        {Qt::Key_Home, true, 79, 36}, // without Num Lock
        // A Cyrillic layout: Qt reports the letter's code point, the key's place gives its code.
        {0x0426, false, 25, 'W'},
        {0x0401, false, 49, 192},
        {0x042F, false, 52, 'Z'},
        // Nothing known.
        {0x0426, false, 0, 0},
        {Qt::Key_unknown, false, 0, 0},
        {Qt::Key_MediaPlay, false, 172, 0},
    };
    // The Qt key is printed in hex, then the stream goes back to decimal for the scan code.
    for (const Case& c : cases)
        EXPECT_EQ(QTE_VirtualKeyFromQt(c.qtKey, c.keypad, c.scanCode), c.code)
            << std::hex << c.qtKey << " scan " << std::dec << c.scanCode;
}

// Round trip: for each code from 1 to 255 that has a Qt key, that key must map forward to the same
// code with no keypad flag and no scan code. 192 therefore gives back Key_QuoteLeft rather than
// the shifted tilde.
TEST(QtVirtualKeys, CodesGiveBackThePlainKey)
{
    for (int code = 1; code < 256; ++code)
    {
        // A result of 0 means the code has no Qt key, and the forward check is skipped for it.
        int qtKey = QTE_QtKeyFromVirtualKey(static_cast<uint8_t>(code));
        if (qtKey != 0)
        {
            EXPECT_EQ(QTE_VirtualKeyFromQt(qtKey, false, 0), code) << code;
        }
    }
    EXPECT_EQ(QTE_QtKeyFromVirtualKey('T'), Qt::Key_T);
    EXPECT_EQ(QTE_QtKeyFromVirtualKey('0'), Qt::Key_0);
    EXPECT_EQ(QTE_QtKeyFromVirtualKey(192), Qt::Key_QuoteLeft);
    EXPECT_EQ(QTE_QtKeyFromVirtualKey(120), Qt::Key_F9);
    EXPECT_EQ(QTE_QtKeyFromVirtualKey(0), 0);
}
