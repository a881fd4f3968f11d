// A map compiled in the running editor: the configuration's exporter writes the .map, fake compilers
// print on the external output page, and the written map imports with the map's brushes.
#include "core/common/BoundedCopy.h"
#include "document/GameConfig.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/ValveCubeMap.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// The build programs of the default commands, "fake csg_exe" to "fake rad_exe" in the program folder:
// each checks that the exported map is there, says it ran and then runs its own lines; one given as
// "gone" is named but never written. The game is the folder "hl" of the program folder, mod "valve".
void WriteFakeCompilers(const EditorProgramFolder& program, const std::array<std::string, 4>& ownLines)
{
    const char* aliases[] = {"$csg_exe", "$bsp_exe", "$vis_exe", "$rad_exe"};
    qte_build_program_s programs[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = std::string("fake ") + (aliases[i] + 1);
        if (ownLines[i] != "gone")
        {
            program.write(name, "#!/bin/sh\n[ -s \"$1.map\" ] && echo \"" + name + " ran\"\n" + ownLines[i]);
            std::filesystem::permissions(program.file(name), std::filesystem::perms::owner_all);
        }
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
            QTE_BoundedCopy(config.m_szGamePath, sizeof(config.m_szGamePath), program.file("hl").c_str());
            QTE_BoundedCopy(config.m_szModName, sizeof(config.m_szModName), "valve");
        });
    program.write("source.map", VALVE_CUBE_MAP);
}
} // namespace

TEST(CompileInEditor, F9RunsTheCompilersOnTheExportedMap)
{
    EditorProgramFolder program;
    WriteFakeCompilers(program, {});

    const DrivenRun run = RunDrivenEditor(program, "compile-map");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    for (const char* line : {"output fake csg_exe ran", "output fake bsp_exe ran", "output fake vis_exe ran",
                             "output fake rad_exe ran"})
        EXPECT_TRUE(Noted(run, line)) << line << "\n" << run.report;
    EXPECT_TRUE(Noted(run, "brushes room.map 1")) << run.report;
    // The default commands' copy of the .bsp, which the fake compilers do not make, is left out with a
    // line rather than failing in the copy program, and the compile, not having run every step, stops
    // there; the compile window, shown again, says so.
    const auto copyLeftOut = [](const std::string& note)
    {
        return note.rfind("output Пропущен шаг без входного файла ", 0) == 0 &&
               note.find(": cp ") != std::string::npos;
    };
    EXPECT_TRUE(std::any_of(run.notes.begin(), run.notes.end(), copyLeftOut)) << run.report;
    const std::vector<std::string> states = NotesStartingWith(run, "state Компиляция прервана в ");
    ASSERT_EQ(states.size(), 1u) << run.report;
    EXPECT_NE(states[0].find(" на шаге 5: нет входного файла " + program.file("room.bsp") + ": cp "),
              std::string::npos)
        << run.report;
    EXPECT_TRUE(std::none_of(run.notes.begin(), run.notes.end(),
                             [](const std::string& note) { return note.rfind("output cp:", 0) == 0; }))
        << run.report;
}

// The default commands with the last compiler missing, or failing: the compile stops at its step, the copy
// after it never runs, so the game's lit map keeps its bytes, and the output's last line, shown in the
// compile window too, says at which step the compile failed.
TEST(CompileInEditor, AFailedStepStopsTheCompileAndTheGamesMapKeepsItsBytes)
{
    struct Row
    {
        const char* name;
        std::string radLines;
        int status;
    };
    const Row rows[] = {
        {"MissingCompiler", "gone", 127},
        {"CompilerExitsWithOne", "exit 1\n", 1},
    };
    const std::string litMap(19316, 'L');
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EditorProgramFolder program;
        // The BSP compiler leaves the unlit map the copy would take.
        WriteFakeCompilers(program, {"", "printf '%4212s' unlit > \"$1.bsp\"\n", "", row.radLines});
        program.write("hl/valve/maps/room.bsp", litMap);

        const DrivenRun run = RunDrivenEditor(program, "compile-map");
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_EQ(run.failures, "") << run.report;
        EXPECT_EQ(run.status, 0) << run.report;
        // Compared whole, told by size: the maps are long.
        const std::string gameMap = program.read("hl/valve/maps/room.bsp");
        EXPECT_TRUE(gameMap == litMap) << "the game's map holds " << gameMap.size() << " bytes";
        EXPECT_EQ(program.read("room.bsp").size(), 4212u);
        const std::string step =
            " на шаге 4 с кодом " + std::to_string(row.status) + ": $rad_exe \"$map_path$map_name\"";
        std::vector<std::string> outputs = NotesStartingWith(run, "output ");
        for (std::string& line : outputs)
            line = line.substr(7);
        ASSERT_GE(outputs.size(), 2u) << run.report;
        EXPECT_EQ(outputs[outputs.size() - 2],
                  "Шаг завершён с кодом " + std::to_string(row.status) + ": $rad_exe \"$map_path$map_name\"")
            << run.report;
        const std::string& last = outputs.back();
        const std::string failed = "Компиляция прервана в ";
        ASSERT_EQ(last.rfind(failed, 0), 0u) << run.report;
        EXPECT_EQ(last.substr(failed.size() + 8), step) << run.report;
        EXPECT_TRUE(Noted(run, "state " + last)) << run.report;
        EXPECT_TRUE(std::none_of(run.notes.begin(), run.notes.end(),
                                 [](const std::string& note)
                                 { return note.find(": cp ") != std::string::npos; }))
            << run.report;
    }
}

// The map compiled, the editor quit and started again with it: its own export is replaced without a
// question; one that another program has changed since, even to the same size, is asked about, and Enter
// on the question ("Нет") keeps the file and says in the output and under the commands that the compile
// stopped.
TEST(CompileInEditor, AfterARestartOnlyAnExportChangedElsewhereIsAskedAbout)
{
    struct Row
    {
        const char* name;
        bool changedElsewhere;
    };
    const Row rows[] = {{"WrittenByTheCompile", false}, {"ChangedElsewhere", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EditorProgramFolder program;
        WriteFakeCompilers(program, {"", "printf bsp > \"$1.bsp\"\n", "", ""});
        std::filesystem::create_directories(program.file("hl/valve/maps"));
        const DrivenRun first = RunDrivenEditor(program, "compile-map");
        ExpectFinishedCleanly(first);
        std::string exported = program.read("room.map");
        ASSERT_FALSE(exported.empty()) << first.report;
        if (row.changedElsewhere)
        {
            exported.back() = exported.back() == 'x' ? 'y' : 'x';
            program.write("room.map", exported);
        }

        const DrivenRun second =
            RunDrivenEditor(program, "compile-map-after-restart", {program.file("room.tqm")});
        ExpectFinishedCleanly(second);
        std::vector<std::string> outputs = NotesStartingWith(second, "output ");
        ASSERT_FALSE(outputs.empty()) << second.report;
        const std::string last = outputs.back().substr(7);
        EXPECT_TRUE(Noted(second, "state " + last)) << second.report;
        const std::vector<std::string> questions = NotesStartingWith(second, "question ");
        if (!row.changedElsewhere)
        {
            EXPECT_EQ(questions, std::vector<std::string>{}) << second.report;
            EXPECT_EQ(last.rfind("Компиляция завершена в ", 0), 0u) << second.report;
            EXPECT_EQ(program.read("hl/valve/maps/room.bsp"), "bsp");
            continue;
        }
        const std::string map = program.file("room.map");
        EXPECT_EQ(questions,
                  std::vector<std::string>{"question Файл " + map +
                                           " уже существует, и его записала не компиляция этой карты. "
                                           "Заменить его?"})
            << second.report;
        EXPECT_EQ(outputs,
                  std::vector<std::string>{"output Файл " + map + " не заменён, компиляция остановлена"})
            << second.report;
        EXPECT_TRUE(program.read("room.map") == exported) << "the changed room.map was replaced";
    }
}
