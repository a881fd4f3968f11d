/*
 * Each test gets a game folder and a GL context of its own. Load writes bytes there, and Printed
 * searches the host's printed lines.
 */
#include "tests/plugins/Pavrel/BspWorldFixture.h"

#include <algorithm>

std::unique_ptr<RE_HL1Bsp> BspWorldTest::Load(const std::string& bytes)
{
    game.write(MAP_NAME, bytes);
    return std::make_unique<RE_HL1Bsp>(MapPath().c_str(), MAP_NAME);
}

bool BspWorldTest::Printed(const std::string& line) const
{
    return std::find(host.prints.begin(), host.prints.end(), line) != host.prints.end();
}
