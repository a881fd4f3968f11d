#pragma once

#include "tests/driven/ServerKeys.h"

class QMenu;

// Lets the key go through the X server while the menu takes its press, before the menu closes: the
// release of a quick tap arrives so, as xdotool or a touch of the key sends it, and the server reports it
// to the menu's window, which is gone by the time the editor reads it. Waits for the menu's next press of
// qtKey; the press itself is the caller's.
void ReleaseWhenTheMenuTakesThePress(QMenu* menu, ServerKey key, int qtKey);
