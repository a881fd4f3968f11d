#pragma once

// The dialog that adds a game configuration by name.
class TQteAddGameConfig
{
public:
    // The first "configs/config0000.cfg" to "configs/config9998.cfg" that names no file of the program
    // folder; "configs/out.dat" when all of them exist. The text lives in a static buffer.
    static const char* NextFreeConfigName();
};
