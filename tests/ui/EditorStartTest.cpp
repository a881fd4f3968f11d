#include "BuildPaths.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ScriptedEditorRun.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
const char COMPACT_QUESTION[] = "question: Вопрос | Использовать автоматическое включение компактной "
                                "раскладки интерфейса при необходимости?";
const char NO_CONFIGURATION_QUESTION[] =
    "question: Ошибка | Не найдено ни одной игровой конфигурации, желаете создать её прямо сейчас?";

// A program folder with the scripted editor and two of the program's map plug-ins.
struct EditorFolder
{
    EditorFolder()
    {
        UseScriptedEditor(program);
        std::filesystem::create_directories(program.file("plugins"));
        for (const char* plugin : {"Kelbor.so", "Dostrel.so"})
            std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/plugins/" + plugin,
                                       program.file(std::string("plugins/") + plugin));
    }

    ScriptedRun Run(const std::vector<std::string>& arguments = {},
                    const std::vector<std::string>& environment = {})
    {
        return RunScriptedEditor(program, userData.path(), arguments, environment);
    }

    // Sets an option as the next start reads it from editor.cfg.
    void SetOption(const std::string& name, const char* value)
    {
        std::string options = program.read("editor.cfg");
        const std::string key = "\t" + name + " = ";
        const size_t at = options.find(key);
        ASSERT_NE(at, std::string::npos) << name;
        const size_t end = options.find(';', at);
        options.replace(at + key.size(), end - at - key.size(), value);
        program.write("editor.cfg", options);
    }

    ProgramFolder program;
    TempDir userData;
};

bool Holds(const std::vector<std::string>& report, const std::string& line)
{
    return std::find(report.begin(), report.end(), line) != report.end();
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& report, const std::string& start)
{
    std::vector<std::string> lines;
    for (const std::string& line : report)
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    return lines;
}
} // namespace

TEST(EditorStart, TheSplashTellsEachPlugInInNameOrderThenTheHandOverEnablesTheMainWindow)
{
    EditorFolder folder;
    const ScriptedRun run = folder.Run();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.report, (std::vector<std::string>{
                              "splash: Загружаю плагины...",
                              "splash: Загружаю плагин: plugins/Dostrel.so",
                              "splash: Загружаю плагин: plugins/Kelbor.so",
                              COMPACT_QUESTION,
                              "start-up screen shown",
                              "main window enabled",
                              "splash shown: no",
                          }));
    // "Выход" ran the shutdown chain.
    EXPECT_NE(folder.program.read("editor.cfg").find("MenuCommands"), std::string::npos);
    EXPECT_EQ(folder.program.read("mru.dat"), std::string("TOVRMRU\0", 8));
    EXPECT_TRUE(folder.program.exists("vars.cfg"));
    EXPECT_NE(folder.program.read("conlog.txt").find("Главное окно создано\n"), std::string::npos);
}

TEST(EditorStart, TheCompactLayoutQuestionComesOnceAndItsAnswerIsKept)
{
    struct Case
    {
        const char* answer;
        const char* used;
    };
    for (const Case& c : {Case{"yes", "true"}, Case{"no", "false"}})
    {
        SCOPED_TRACE(c.answer);
        EditorFolder folder;
        const std::string answer = std::string("QTE_SCRIPT_ANSWER=") + c.answer;
        ASSERT_TRUE(Holds(folder.Run({}, {answer}).report, COMPACT_QUESTION));
        const std::string options = folder.program.read("editor.cfg");
        EXPECT_NE(options.find("\tm_bPromptAutoUICompact = false;\n"), std::string::npos) << options;
        EXPECT_NE(options.find(std::string("\tm_bUseAutoUICompact = ") + c.used + ";\n"), std::string::npos)
            << options;

        const ScriptedRun second = folder.Run({}, {answer});
        EXPECT_EQ(second.status, 0);
        EXPECT_FALSE(Holds(second.report, COMPACT_QUESTION));
        EXPECT_TRUE(Holds(second.report, "main window enabled"));
    }
}

// A signal while the compact layout question is open ends the editor and stores no answer: the next start
// asks again.
TEST(EditorStart, ASignalAtTheCompactLayoutQuestionStoresNoAnswer)
{
    EditorFolder folder;
    const ScriptedRun run = folder.Run({}, {"QTE_SCRIPT_ANSWER=signal"});
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(Holds(run.report, COMPACT_QUESTION));
    const std::string options = folder.program.read("editor.cfg");
    // Written by the shutdown chain, with the question still to come.
    EXPECT_NE(options.find("MenuCommands"), std::string::npos) << options;
    EXPECT_NE(options.find("\tm_bPromptAutoUICompact = true;\n"), std::string::npos) << options;
    EXPECT_NE(options.find("\tm_bUseAutoUICompact = false;\n"), std::string::npos) << options;

    const ScriptedRun second = folder.Run({}, {"QTE_SCRIPT_ANSWER=yes"});
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(Holds(second.report, COMPACT_QUESTION));
    EXPECT_NE(folder.program.read("editor.cfg").find("\tm_bUseAutoUICompact = true;\n"), std::string::npos);
}

TEST(EditorStart, WithoutArgumentsTheStartupScreenShowsOnlyWhileTheOptionAsksForIt)
{
    EditorFolder folder;
    ASSERT_TRUE(Holds(folder.Run().report, "start-up screen shown"));
    folder.SetOption("m_bShowStartupScreen", "false");

    const ScriptedRun run = folder.Run();
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(Holds(run.report, "start-up screen shown"));
    EXPECT_TRUE(Holds(run.report, "main window enabled"));
    EXPECT_TRUE(LinesStartingWith(run.report, "document: ").empty());
    EXPECT_TRUE(LinesStartingWith(run.report, "question: ").empty());
}

TEST(EditorStart, OnlyTheMapsOnTheCommandLineAreOpenedAndNoStartupScreenShows)
{
    EditorFolder folder;
    // Without a game configuration the New command asks once per map and makes no window.
    const ScriptedRun run = folder.Run({"a.TQM", "b.txt"}, {"QTE_SCRIPT_ANSWER=no"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(LinesStartingWith(run.report, "question: Ошибка"),
              std::vector<std::string>{NO_CONFIGURATION_QUESTION});
    EXPECT_FALSE(Holds(run.report, "start-up screen shown"));
    EXPECT_TRUE(Holds(run.report, "main window enabled"));
}

TEST(EditorStart, AFatalErrorAfterStartUpLeavesTheFilesOfTheLastRunAsTheyWere)
{
    EditorFolder folder;
    ASSERT_EQ(folder.Run().status, 0);
    const char* files[] = {"editor.cfg", "mru.dat", "vars.cfg"};
    std::vector<std::string> before;
    for (const char* file : files)
        before.push_back(folder.program.read(file));

    // The offscreen platform has no panic window to wait for: the message goes to standard error.
    const ScriptedRun run = folder.Run({}, {"QTE_SCRIPT_END=fatal", "QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(run.status, 666 & 0xFF);
    EXPECT_TRUE(Holds(run.report, "main window enabled"));
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(folder.program.read(files[i]), before[i]) << files[i];
    EXPECT_NE(folder.program.read("conlog.txt").find("Проверка: ошибка после запуска"), std::string::npos);
}

TEST(EditorStart, ADamagedSettingsFileIsKeptBesideAndTheStartSaysSo)
{
    struct Case
    {
        const char* name;
        std::string damaged;
    };
    const Case cases[] = {
        // Cut inside its second section: the first one, read whole, keeps the update check off.
        {"editor.cfg",
         std::string(ProgramFolder::NO_UPDATE_CHECK_OPTIONS) + "GridTovrinOptions\n{\n\tm_bShowIn3D = fal"},
        {"vars.cfg", std::string("compass_rotation 7\n\x01\x9c\xff\x00garbage\x7f\n", 28)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditorFolder folder;
        folder.program.write(c.name, c.damaged);
        const ScriptedRun run = folder.Run();
        EXPECT_EQ(run.status, 0);
        const std::string backup = folder.program.file(std::string(c.name) + ".bad");
        EXPECT_EQ(LinesStartingWith(run.report, "message: "),
                  std::vector<std::string>{std::string("message: Предупреждение | Файл настроек ") + c.name +
                                           " повреждён: прочитано только то, что в нём уцелело, остальные "
                                           "настройки взяты по умолчанию, и при выходе файл будет записан "
                                           "заново. Копия повреждённого файла сохранена как " +
                                           backup});
        EXPECT_TRUE(Holds(run.report, "main window enabled"));
        EXPECT_EQ(folder.program.read(std::string(c.name) + ".bad"), c.damaged);
        // The exit wrote the file anew; the next start finds nothing to say.
        EXPECT_NE(folder.program.read(c.name), c.damaged);
        EXPECT_NE(
            folder.program.read("conlog.txt").find(std::string("Файл настроек ") + c.name + " повреждён"),
            std::string::npos);
        const ScriptedRun next = folder.Run();
        EXPECT_TRUE(LinesStartingWith(next.report, "message: ").empty());
        EXPECT_EQ(folder.program.read(std::string(c.name) + ".bad"), c.damaged);
    }
}

// A value without its ";" in editor.cfg loses only itself: the start says the file is damaged, and
// every value after it, in its section and in the next ones, is what the exit writes back.
TEST(EditorStart, AValueWithoutItsSemicolonLosesOnlyItselfAndTheExitKeepsEveryLaterValue)
{
    EditorFolder folder;
    ASSERT_EQ(folder.Run().status, 0);
    std::string options = folder.program.read("editor.cfg");
    const std::pair<std::string, std::string> edits[] = {
        {"\tm_flFov = 97.500;", "\tm_flFov = 80.000"},
        {"\tm_flMouseSensivity = 1.000;", "\tm_flMouseSensivity = 2.500;"},
        {"\tm_szProxyAdress = \"127.0.0.1:8080\";", "\tm_szProxyAdress = \"10.0.0.1:3128\";"},
        {"\tm_bAutoSelect = false;", "\tm_bAutoSelect = true;"},
    };
    for (const auto& [from, to] : edits)
    {
        const size_t at = options.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        options.replace(at, from.size(), to);
    }
    folder.program.write("editor.cfg", options);

    const ScriptedRun run = folder.Run();
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> messages = LinesStartingWith(run.report, "message: ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("editor.cfg повреждён"), std::string::npos) << messages[0];
    EXPECT_EQ(folder.program.read("editor.cfg.bad"), options);
    const std::string written = folder.program.read("editor.cfg");
    for (const char* kept :
         {"\tm_flFov = 97.500;\n", "\tm_bCheckForUpdates = false;\n", "\tm_flMouseSensivity = 2.500;\n",
          "\tm_szProxyAdress = \"10.0.0.1:3128\";\n", "\tm_bAutoSelect = true;\n"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << written;
}

TEST(EditorStart, SigtermEndsTheEditorThroughItsWholeShutdown)
{
    EditorFolder folder;
    const ScriptedRun run = folder.Run({}, {"QTE_SCRIPT_END=sigterm"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Holds(run.report, "main window enabled"));
    // What only the shutdown chain writes.
    EXPECT_NE(folder.program.read("editor.cfg").find("MenuCommands"), std::string::npos);
    EXPECT_EQ(folder.program.read("mru.dat"), std::string("TOVRMRU\0", 8));
    EXPECT_TRUE(folder.program.exists("vars.cfg"));
}

// What keeps part of the editor from working is said on the screen with the file it is about: a plug-in
// that is no library in a box once the main window is enabled, a damaged game configuration in the
// question that New asks when no configuration could be read.
TEST(EditorStart, APlugInThatIsNoLibraryAndADamagedConfigurationAreSaidNamingTheirFiles)
{
    EditorFolder folder;
    folder.program.write("plugins/junk.so", "not a library");
    std::filesystem::create_directories(folder.program.file("configs"));
    folder.program.write("configs/config0000.cfg", std::string("\x01\x02garbage{{;\n", 14));
    const ScriptedRun run = folder.Run({"a.tqm"}, {"QTE_SCRIPT_ANSWER=no"});
    EXPECT_EQ(run.status, 0);
    // The map asked for, left unopened with no configuration to open it with, is named too.
    EXPECT_EQ(
        LinesStartingWith(run.report, "message: "),
        (std::vector<std::string>{"message: Ошибка | Плагин не загружен: plugins/junk.so",
                                  "message: Ошибка | Карта " + std::filesystem::current_path().string() +
                                      "/a.tqm не открыта: нет ни одной игровой конфигурации, с которой её "
                                      "открыть."}));
    EXPECT_EQ(
        LinesStartingWith(run.report, "question: Ошибка"),
        std::vector<std::string>{
            "question: Ошибка | Файл игровой конфигурации поврежден и не прочитан: configs/config0000.cfg"});
    // The two good plug-ins still load.
    EXPECT_TRUE(Holds(run.report, "splash: Загружаю плагин: plugins/Kelbor.so"));
}

// A plug-in a game configuration names whose file is gone is named on the screen once the main window is
// up, and in the console log.
TEST(EditorStart, APlugInAConfigurationNamesWhoseFileIsGoneIsNamedInABox)
{
    EditorFolder folder;
    folder.program.write("configs/config0000.cfg", "GameConfig\n{\n"
                                                   "\tm_szGameName = \"Half-Life\";\n"
                                                   "\tm_uidTextureLoader = \"60337561\";\n"
                                                   "\tm_iGridSize = \"8192\";\n"
                                                   "}\n");
    const ScriptedRun run = folder.Run();
    EXPECT_EQ(run.status, 0);
    const std::string line = "Плагин текстур plugins/Ruvick.so, названный игровой конфигурацией "
                             "configs/config0000.cfg, не загружен: у её карт не будет текстур";
    EXPECT_EQ(LinesStartingWith(run.report, "message: "),
              std::vector<std::string>{"message: Ошибка | " + line});
    EXPECT_TRUE(Holds(run.report, "main window enabled"));
    EXPECT_NE(folder.program.read("conlog.txt").find(line), std::string::npos);
}
