#pragma once

#include "tests/support/MapPluginTest.h"

// The Wavefront OBJ plug-in loaded into a test host, with a folder for OBJ files.
class TessikTest : public MapPluginTest
{
protected:
    TessikTest() : MapPluginTest("Tessik", ".obj") {}
};
