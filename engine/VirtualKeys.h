#pragma once

// The Windows virtual-key code of a Qt key (Qt::Key); keypad tells a key of the numeric keypad. Shift,
// Control and Alt give the codes without side; shifted symbols of the US layout give their key's code.
// 0 for a key without a code.
int qe_virtual_key_from_qt(int qtKey, bool keypad);
