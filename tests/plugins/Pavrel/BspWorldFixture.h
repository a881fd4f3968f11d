#pragma once

#include "plugins/Pavrel/HL1Bsp.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/GLTestContext.h"

#include <memory>
#include <string>

// Worlds read from the test's game folder in a GL context of their own; the worlds a test keeps go
// before the context does.
class BspWorldTest : public PavrelTest
{
protected:
    static constexpr const char* MAP_NAME = "maps/test.bsp";

    // Writes the file as maps/test.bsp and reads it with its path on disk and the name MAP_NAME.
    std::unique_ptr<RE_HL1Bsp> Load(const std::string& bytes);
    std::unique_ptr<RE_HL1Bsp> Load(const BspBuilder& bsp) { return Load(bsp.build()); }
    // The path Load reads.
    std::string MapPath() const { return game.file(MAP_NAME); }
    // True when one of the host's printed lines is exactly the text.
    bool Printed(const std::string& line) const;

    GLTestContext gl;
};
