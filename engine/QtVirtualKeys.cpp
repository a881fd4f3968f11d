/*
 * Translates Qt key events into Windows virtual-key codes and back. QTE_VirtualKeyFromQt tries its
 * rules in a fixed order, and the first that gives a code wins: the X11 key code of sided
 * modifiers, AltGr, the numeric-pad table, the letter and function-key ranges, the general Qt-key
 * table, and last the key code of the main block. QTE_QtKeyFromVirtualKey reverses only the
 * letter, function-key and general rules. All tables are constant and searched in order.
 */
#include "engine/QtVirtualKeys.h"

#include <QKeyEvent>
#include <Qt>

namespace
{
struct KeyCode
{
    int qtKey;
    uint8_t code;
};

// Where a key has several Qt keys (a character with and without Shift) the plain one comes first.
constexpr KeyCode KEY_CODES[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_0, 48},
    {Qt::Key_ParenRight, 48},
    {Qt::Key_1, 49},
    {Qt::Key_Exclam, 49},
    {Qt::Key_2, 50},
    {Qt::Key_At, 50},
    {Qt::Key_3, 51},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_4, 52},
    {Qt::Key_Dollar, 52},
    {Qt::Key_5, 53},
    {Qt::Key_Percent, 53},
    {Qt::Key_6, 54},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_7, 55},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_8, 56},
    {Qt::Key_Asterisk, 56},
    {Qt::Key_9, 57},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// Keys of the numeric pad that differ from their main-block twins.
constexpr KeyCode KEYPAD_CODES[] = {
    {Qt::Key_0, 96},      {Qt::Key_1, 97},       {Qt::Key_2, 98},         {Qt::Key_3, 99},
    {Qt::Key_4, 100},     {Qt::Key_5, 101},      {Qt::Key_6, 102},        {Qt::Key_7, 103},
    {Qt::Key_8, 104},     {Qt::Key_9, 105},      {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109}, {Qt::Key_Period, 110}, {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111},
};

// Pairs a native key code with a virtual-key code, for keys whose Qt key alone does not settle the
// code.
struct ScanCode
{
    uint32_t scanCode;
    uint8_t code;
};

// X11 key codes (evdev codes + 8) of the sided modifiers: their side wins over whatever keysym the
// layout gives them (Shift+Alt is reported as Meta on some layouts).
constexpr ScanCode MODIFIER_SCAN_CODES[] = {
    {50, 160}, {62, 161}, {37, 162}, {105, 163}, {64, 164}, {108, 165}, {133, 91}, {134, 92},
};

// X11 key codes of the main block with the codes of the US layout, for keys Qt reports as characters
// the table above lacks.
constexpr ScanCode MAIN_BLOCK_SCAN_CODES[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'},
    {18, '9'}, {19, '0'}, {20, 189}, {21, 187}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'},
    {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'}, {34, 219}, {35, 221},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {47, 186}, {48, 222}, {49, 192}, {51, 220}, {52, 'Z'}, {53, 'X'}, {54, 'C'},
    {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'}, {59, 188}, {60, 190}, {61, 191}, {94, 226},
};

// A linear search where 0 means no entry. This works because no table gives a key the code 0. The
// first match wins, so the order inside a table matters.
template <size_t N> uint8_t FindCode(const KeyCode (&table)[N], int qtKey)
{
    for (const KeyCode& entry : table)
    {
        if (entry.qtKey == qtKey)
            return entry.code;
    }
    return 0;
}

// A native key code of 0 (unknown) matches no entry, because every key code in these tables is
// above 0.
template <size_t N> uint8_t FindCode(const ScanCode (&table)[N], uint32_t scanCode)
{
    for (const ScanCode& entry : table)
    {
        if (entry.scanCode == scanCode)
            return entry.code;
    }
    return 0;
}
} // namespace

uint8_t QTE_VirtualKeyFromQt(int qtKey, bool keypad, uint32_t nativeScanCode)
{
    // This comes first so that left Shift (key code 50) gives 160 whatever keysym the layout
    // reports; through Qt::Key_Shift it would only get 16.
    if (uint8_t modifier = FindCode(MODIFIER_SCAN_CODES, nativeScanCode))
        return modifier;
    // AltGr counts as right Alt whenever its key code is not among the sided modifiers.
    if (qtKey == Qt::Key_AltGr)
        return 165;
    // Keys missing from the pad table fall through: keypad Enter reports Qt::Key_Enter and ends in
    // the general table as 13.
    if (keypad)
    {
        if (uint8_t code = FindCode(KEYPAD_CODES, qtKey))
            return code;
    }
    // Qt::Key_A to Qt::Key_Z have the ASCII values 65 to 90, which are also their virtual-key
    // codes.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<uint8_t>(qtKey);
    // Qt numbers F1 to F24 consecutively, so they map to 112 to 135; F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint8_t>(112 + (qtKey - Qt::Key_F1));
    // Shifted characters find their key here: Qt::Key_Exclam gives 49, the code of 1.
    if (uint8_t code = FindCode(KEY_CODES, qtKey))
        return code;
    // This is the last resort. A Cyrillic letter on key code 24 gives 'Q', and a key outside the
    // main block gives 0.
    return FindCode(MAIN_BLOCK_SCAN_CODES, nativeScanCode);
}

// Sided modifiers (160 to 165) and keypad codes (96 to 111) are in none of the searched tables, so
// they give 0.
int QTE_QtKeyFromVirtualKey(uint8_t code)
{
    if (code >= 'A' && code <= 'Z')
        return code;
    if (code >= 112 && code <= 135)
        return Qt::Key_F1 + (code - 112);
    // The first entry with the code wins, which is why each plain key comes before its shifted
    // ones: 48 gives Qt::Key_0, not Qt::Key_ParenRight.
    for (const KeyCode& entry : KEY_CODES)
    {
        if (entry.code == code)
            return entry.qtKey;
    }
    return 0;
}

uint8_t QTE_VirtualKeyOfEvent(const QKeyEvent& event)
{
    return QTE_VirtualKeyFromQt(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                                event.nativeScanCode());
}
