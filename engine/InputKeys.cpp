/*
 * Keeps a pressed flag for each key and mouse button, and calls the entry's optional callback on
 * every press or release.
 */
#include "engine/InputKeys.h"

qe_input_key_s qe_input_keys[QE_INPUT_KEY_COUNT];

namespace
{
void SetKey(int key, bool down)
{
    if (key < 0 || key >= QE_INPUT_KEY_COUNT)
        return;
    qe_input_key_s& entry = qe_input_keys[key];
    entry.pressed = down ? 1 : 0;
    if (entry.callback)
        entry.callback(down ? 1 : 0);
}
} // namespace

void qe_input_key_down(int key)
{
    SetKey(key, true);
}

void qe_input_key_up(int key)
{
    SetKey(key, false);
}
