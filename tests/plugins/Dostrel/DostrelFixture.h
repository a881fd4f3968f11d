#pragma once

#include "tests/support/MapPluginTest.h"

// The Half-Life v220 plug-in loaded into a test host, with a folder for map files.
class DostrelTest : public MapPluginTest
{
protected:
    DostrelTest() : MapPluginTest("Dostrel", ".map") {}
};
