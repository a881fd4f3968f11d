// A map compiled in the running editor: the configuration's exporter writes the .map, fake compilers
// print on the external output page, and the written map imports with the map's brushes.
#include "core/common/BoundedCopy.h"
#include "document/GameConfig.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/ValveCubeMap.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The Half-Life v220 map plug-in.
constexpr uint32_t DOSTREL_UID = 182017184;

bool Noted(const DrivenRun& run, const std::string& line)
{
    return std::find(run.notes.begin(), run.notes.end(), line) != run.notes.end();
}
} // namespace

TEST(CompileInEditor, F9RunsTheCompilersOnTheExportedMap)
{
    EditorProgramFolder program;
    const char* aliases[] = {"$csg_exe", "$bsp_exe", "$vis_exe", "$rad_exe"};
    qte_build_program_s programs[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = std::string("fake ") + (aliases[i] + 1);
        // Each compiler checks that the exported map is there.
        program.write(name, "#!/bin/sh\n[ -s \"$1.map\" ] && echo \"" + name + " ran\"\n");
        std::filesystem::permissions(program.file(name), std::filesystem::perms::owner_all);
        QTE_BoundedCopy(programs[i].m_szAlias, sizeof(programs[i].m_szAlias), aliases[i]);
        QTE_BoundedCopy(programs[i].m_szPath, sizeof(programs[i].m_szPath), program.file(name).c_str());
        QTE_BoundedCopy(programs[i].m_szDescription, sizeof(programs[i].m_szDescription), name.c_str());
    }
    program.changeGameConfig(
        [&](qte_game_cfg_s& config)
        {
            config.m_uidMapExporter = DOSTREL_UID;
            config.m_pBuildPrograms = programs;
            config.m_iBuildProgramCount = 4;
        });
    program.write("source.map", VALVE_CUBE_MAP);

    const DrivenRun run = RunDrivenEditor(program, "compile-map");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    for (const char* line : {"output fake csg_exe ran", "output fake bsp_exe ran", "output fake vis_exe ran",
                             "output fake rad_exe ran"})
        EXPECT_TRUE(Noted(run, line)) << line << "\n" << run.report;
    EXPECT_TRUE(Noted(run, "brushes room.map 1")) << run.report;
    // The default commands' copy of the .bsp, which the fake compilers do not make, is left out with a
    // line rather than failing in the copy program.
    const auto copyLeftOut = [](const std::string& note)
    {
        return note.rfind("output Пропущен шаг без входного файла ", 0) == 0 &&
               note.find(": cp ") != std::string::npos;
    };
    EXPECT_TRUE(std::any_of(run.notes.begin(), run.notes.end(), copyLeftOut)) << run.report;
    EXPECT_TRUE(std::none_of(run.notes.begin(), run.notes.end(),
                             [](const std::string& note) { return note.rfind("output cp:", 0) == 0; }))
        << run.report;
}
