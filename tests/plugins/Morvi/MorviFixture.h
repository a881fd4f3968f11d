#pragma once

#include "tests/support/MapPluginTest.h"

#include <string>

// The Quake-family plug-in loaded into a test host, with a folder for map files.
class MorviTest : public MapPluginTest
{
protected:
    MorviTest() : MapPluginTest("Morvi", ".map") {}

    // A worldspawn holding one brush of the face lines.
    static std::string WorldBrush(const std::string& faces)
    {
        return "{\n\"classname\" \"worldspawn\"\n{\n" + faces + "}\n}\n";
    }
};
