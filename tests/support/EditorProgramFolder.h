#pragma once

#include "tests/support/ProgramFolder.h"

struct qte_game_cfg_s;

#include <functional>
#include <string>
#include <vector>

// A program folder for the editor with a driver inside (tests/driven): that editor as "qte", its data
// archive and image library, every plug-in of the build, and one game configuration written by the
// editor's own configuration writer: "Half-Life", a world of 8192 units, the classes of m2.fgd
// (worldspawn, info_player_start, light), drawn by the render plug-in, textures from the folder-texture
// plug-in. The driver writes its report beside it.
class EditorProgramFolder : public ProgramFolder
{
public:
    EditorProgramFolder();

    // The game configuration written again with the change applied to its record (whose pointers need only
    // last through the call).
    void changeGameConfig(const std::function<void(qte_game_cfg_s&)>& change) const;
    // The driver's report of the last run.
    std::string report() const { return read(REPORT); }
    // What the editor needs in its environment to run the scenario: the X display's platform, the
    // scenario's name and the report's path.
    std::vector<std::string> environment(const std::string& scenario) const;

private:
    static constexpr const char* REPORT = "driver-report.txt";
};
