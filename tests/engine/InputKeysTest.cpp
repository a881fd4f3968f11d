/*
 * Checks the global key table qe_input_keys and the Qt to virtual-key mapping. qe_input_key_down
 * and qe_input_key_up set an entry's pressed flag to 1 and 0 and pass the same value to its
 * callback, if one is set. Mouse buttons share the table with keys, and codes outside it change
 * nothing.
 */
#include "engine/InputKeys.h"
#include "engine/QtVirtualKeys.h"

#include <Qt>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Holds the value each callback call received, so the down then up order can be compared as {1,
// 0}.
std::vector<int> g_calls;
void Record(int down)
{
    g_calls.push_back(down);
}
} // namespace

TEST(InputKeys, DownAndUpSetFlagAndCallCallback)
{
    g_calls.clear();
    // The table is global, so the callback is cleared after the checks; otherwise later tests
    // would still call Record.
    qe_input_keys['W'].callback = Record;
    qe_input_key_down('W');
    EXPECT_EQ(qe_input_keys['W'].pressed, 1);
    qe_input_key_up('W');
    EXPECT_EQ(qe_input_keys['W'].pressed, 0);
    EXPECT_EQ(g_calls, (std::vector<int>{1, 0}));
    qe_input_keys['W'].callback = nullptr;

    qe_input_key_down(QE_INPUT_MOUSE_RIGHT);
    // QE_INPUT_MOUSE_RIGHT lands at index 257, past the character codes.
    EXPECT_EQ(qe_input_keys[257].pressed, 1);
    qe_input_key_up(QE_INPUT_MOUSE_RIGHT);
    EXPECT_EQ(qe_input_keys[257].pressed, 0);
}

TEST(InputKeys, KeysOutsideTableAreIgnored)
{
    // -1, QE_INPUT_KEY_COUNT (one past the end) and 1 << 20 all fall outside the table. Every
    // entry stays 0, which also relies on the previous test releasing W and the right button.
    qe_input_key_down(-1);
    qe_input_key_down(QE_INPUT_KEY_COUNT);
    qe_input_key_up(1 << 20);
    for (const qe_input_key_s& key : qe_input_keys)
        EXPECT_EQ(key.pressed, 0);
}

// The keypad flag picks the code: Key_7 gives '7' off the pad and 0x67 on it, and Key_Plus gives
// 0xBB or 0x6B. A shifted symbol like Exclam gives its unshifted key '1', and an unmapped key
// gives 0.
TEST(VirtualKeys, QtKeysMapToWindowsCodes)
{
    struct Case
    {
        int qtKey;
        bool keypad;
        int virtualKey;
    };
    for (const Case& c : {
             Case{Qt::Key_A, false, 'A'},
             Case{Qt::Key_7, false, '7'},
             Case{Qt::Key_7, true, 0x67},
             Case{Qt::Key_Plus, true, 0x6B},
             Case{Qt::Key_Plus, false, 0xBB},
             Case{Qt::Key_Exclam, false, '1'},
             Case{Qt::Key_F1, false, 0x70},
             Case{Qt::Key_F12, false, 0x7B},
             Case{Qt::Key_Escape, false, 0x1B},
             Case{Qt::Key_Shift, false, 0x10},
             Case{Qt::Key_Control, false, 0x11},
             Case{Qt::Key_Alt, false, 0x12},
             Case{Qt::Key_Left, false, 0x25},
             Case{Qt::Key_Delete, false, 0x2E},
             Case{Qt::Key_BracketLeft, false, 0xDB},
             Case{Qt::Key_Launch0, false, 0},
         })
    {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(QTE_VirtualKeyFromQt(c.qtKey, c.keypad, 0), c.virtualKey);
    }
}
