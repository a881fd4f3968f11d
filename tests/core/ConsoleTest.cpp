/*
 * Tests the console: registering variables and commands, executing lines and splitting them into
 * words, completion, help and key-name listings, and loading and saving vars.cfg. ConsoleScope
 * gives each test its own program folder and can seed vars.cfg before calling ConInit. Its
 * destructor calls ConShutdown, which writes vars.cfg, and the log is read back from conlog.txt.
 * Tests that call ConInit and ConShutdown themselves do so to check the files between or after
 * those calls. The globals g_commandRuns and g_changed are reset by each test that reads them.
 */
#include "core/Console.h"

#include "core/ConsoleCommands.h"
#include "core/StartupNotices.h"
#include "core/common/ElfHash.h"
#include "tests/support/AppDirectoryScope.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// A started console over a program folder of its own; shut down (writing vars.cfg) at the end.
struct ConsoleScope
{
    AppDirectoryScope app;
    // vars.cfg is written before ConInit so its saved values are already known when variables are
    // registered.
    explicit ConsoleScope(const std::string& varsCfg = "")
    {
        if (!varsCfg.empty())
            app.dir().write("vars.cfg", varsCfg);
        ConInit();
    }
    ~ConsoleScope() { ConShutdown(); }
    std::string log() const { return app.read("conlog.txt"); }
};

int g_commandRuns = 0;
void CountRun()
{
    ++g_commandRuns;
}

cvar_s* g_changed = nullptr;
void RememberChange(cvar_s* var)
{
    g_changed = var;
}

bool IsValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four; anything else, such as a stray continuation byte, is invalid.
        size_t length = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        // A sequence that would run past the end of the text is invalid.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            // Every byte after the lead must be a continuation byte of the form 10xxxxxx.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}
} // namespace

TEST(Console, VariableIsShownAloneAndSetWithOneBlank)
{
    ConsoleScope console;
    // A name alone prints its value, and a name with one blank and a value sets it; only the
    // printed value appears in the log.
    cvar_s* var = ConRegisterVar("compass_rotation", "", "0");
    ConExecuteLine("compass_rotation");
    ConExecuteLine("compass_rotation 5");
    EXPECT_STREQ(var->svalue, "5");
    EXPECT_EQ(var->ivalue, 5);
    EXPECT_FLOAT_EQ(var->fvalue, 5.0f);
    EXPECT_EQ(console.log(), "compass_rotation = 0\n");
}

TEST(Console, TwoBlanksShowTheValueInsteadOfSettingIt)
{
    ConsoleScope console;
    cvar_s* var = ConRegisterVar("compass_rotation", "", "0");
    var->onChange = RememberChange;
    g_changed = nullptr;
    // Two blanks make the second word empty, so the line only shows the value: neither the value
    // nor the callback is touched.
    ConExecuteLine("compass_rotation  5");
    EXPECT_STREQ(var->svalue, "0");
    EXPECT_EQ(g_changed, nullptr);
    EXPECT_EQ(console.log(), "compass_rotation = 0\n");
}

TEST(Console, SettingCallsTheChangeCallbackWithTheRecord)
{
    ConsoleScope console;
    cvar_s* var = ConRegisterVar("r_gamma", "гамма", "1.5");
    // The string value also fills ivalue and fvalue: "1.5" gives 1 and 1.5, and "2.25" gives 2 and
    // 2.25.
    EXPECT_EQ(var->ivalue, 1);
    EXPECT_FLOAT_EQ(var->fvalue, 1.5f);
    var->onChange = RememberChange;
    g_changed = nullptr;
    ConExecuteLine("r_gamma 2.25");
    EXPECT_EQ(g_changed, var);
    EXPECT_FLOAT_EQ(var->fvalue, 2.25f);
    EXPECT_EQ(var->ivalue, 2);
}

TEST(Console, WordsAreSplitAtEveryBlankOnly)
{
    ConsoleScope console;
    ConExecuteLine("first  third\tpart last");
    // Only a blank splits words: two blanks give an empty word, and a tab stays inside a word; an
    // index past the last word, or a negative one, gives an empty string.
    const std::vector<std::string> expected = {"first", "", "third\tpart", "last", "", ""};
    for (int n = 0; n < static_cast<int>(expected.size()); ++n)
        EXPECT_EQ(std::string(ConArgv(n)), expected[n]) << n;
    EXPECT_STREQ(ConArgv(1000), "");
    EXPECT_STREQ(ConArgv(-1), "");
}

TEST(Console, LineLongerThanTheArgumentBufferIsSplitWhole)
{
    ConsoleScope console;
    std::string longWord(3000, 'w');
    ConExecuteLine(("cmd " + longWord + " tail").c_str());
    // A 3000-byte word still comes back whole, and ConLastLine holds the full line.
    EXPECT_EQ(std::string(ConArgv(1)), longWord);
    EXPECT_STREQ(ConArgv(2), "tail");
    EXPECT_EQ(ConLastLine(), "cmd " + longWord + " tail");
}

TEST(Console, HashCollisionRunsTheCommand)
{
    ConsoleScope console;
    // The test depends on these two names sharing an ElfHash; given that, executing the variable's
    // name is expected to run the command registered under the other name and to log nothing.
    ASSERT_EQ(ElfHash("ab"), ElfHash("bR"));
    ConRegisterVar("ab", "", "1");
    ConRegisterCommand("bR", "", CountRun);
    g_commandRuns = 0;
    ConExecuteLine("ab");
    EXPECT_EQ(g_commandRuns, 1);
    EXPECT_EQ(console.log(), "");
}

TEST(Console, UnknownFirstWordIsReported)
{
    ConsoleScope console;
    ConExecuteLine("nosuch 1 2");
    // The unknown word is quoted in the message, which is followed by an empty line.
    EXPECT_EQ(console.log(), "Неизвестная команда \"nosuch\"!\n\n");
}

TEST(Console, RegisteringANameTwiceReturnsTheFirstRecord)
{
    ConsoleScope console;
    cvar_s* first = ConRegisterVar("speed", "первая", "1");
    // Registering again under the same name, or under a name with the same hash, returns the
    // existing record and keeps its description and value.
    EXPECT_EQ(ConRegisterVar("speed", "вторая", "2"), first);
    EXPECT_EQ(ConRegisterVar("bR", "", "3"), ConRegisterVar("ab", "", "4"));
    EXPECT_STREQ(first->description, "первая");
    EXPECT_STREQ(first->svalue, "1");

    con_cmd_s* command = ConRegisterCommand("go", "первая", CountRun);
    EXPECT_EQ(ConRegisterCommand("go", "вторая", nullptr), command);
    EXPECT_EQ(command->function, CountRun);
}

TEST(Console, HelpListsVariablesThenCommands)
{
    ConsoleScope console;
    ConRegisterVar("fov", "угол обзора", "90");
    ConRegisterVar("zoom", "", "2");
    ConRegisterCommand("help", "Выводит список комманд", ConCmdHelp);
    ConRegisterCommand("exit", "Выход, моментальный", ConCmdExit);
    ConExecuteLine("help");
    // A variable line is name, tab, =, tab, value, tab, description; a command line is name, three
    // tabs, description. Each section has a heading and blank lines around it, and entries keep
    // their registration order.
    EXPECT_EQ(console.log(), "\n"
                             "=====\t\tДоступные консольные переменные\t\t=====\n"
                             "fov\t=\t90\tугол обзора\n"
                             "zoom\t=\t2\t\n"
                             "\n"
                             "=====\t\tДоступные консольные команды\t\t=====\n"
                             "help\t\t\tВыводит список комманд\n"
                             "exit\t\t\tВыход, моментальный\n"
                             "\n");
}

TEST(Console, CompletionListsVariablesFirstThenCommandsCaseSensitive)
{
    ConsoleScope console;
    ConRegisterCommand("exit", "", CountRun);
    ConRegisterVar("speed", "", "1");
    ConRegisterCommand("quit", "", CountRun);
    ConRegisterVar("depth", "", "32");
    ConRegisterCommand("help", "", CountRun);
    ConRegisterVar("zoom", "", "2");

    // Names match when they contain the text, so "e" finds speed, depth, exit and help but not
    // quit or zoom. Variables come first with their values in text, then commands, each group in
    // registration order.
    std::vector<ConCompletion> found = ConFindCompletions("e");
    std::vector<std::string> texts;
    std::vector<std::string> names;
    for (const ConCompletion& entry : found)
    {
        texts.push_back(entry.text);
        names.push_back(entry.name);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"speed = 1", "depth = 32", "exit", "help"}));
    EXPECT_EQ(names, (std::vector<std::string>{"speed", "depth", "exit", "help"}));
    EXPECT_TRUE(ConFindCompletions("E").empty());
}

TEST(Console, SavedValueBeatsTheDefault)
{
    // The r_gamma line is separated by a tab and ends in blanks, yet it yields exactly "2.5"; the
    // empty line is skipped.
    ConsoleScope console("compass_rotation 7\nr_gamma\t2.5  \n\nodd");
    EXPECT_STREQ(ConRegisterVar("compass_rotation", "", "0")->svalue, "7");
    EXPECT_STREQ(ConRegisterVar("r_gamma", "", "1")->svalue, "2.5");
    // A word without its value is not a saved value.
    EXPECT_STREQ(ConRegisterVar("odd", "", "default")->svalue, "default");
}

TEST(Console, AGarbledVarsCfgIsKeptBesideWithANotice)
{
    // The length is given explicitly so the embedded zero byte stays in the string.
    const std::string garbled("compass_rotation 7\n\x01\x9c\xff\x00garbage\x7f\n", 28);
    // Throws away any notices left by earlier tests.
    QTE_TakeStartupNotices();
    {
        ConsoleScope console(garbled);
        EXPECT_STREQ(ConRegisterVar("compass_rotation", "", "0")->svalue, "7");
        // The damaged file is kept byte for byte as vars.cfg.bad, while its valid first line is
        // still loaded.
        EXPECT_EQ(console.app.read("vars.cfg.bad"), garbled);
        const std::vector<std::string> notices = QTE_TakeStartupNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("Файл настроек vars.cfg повреждён"), std::string::npos) << notices[0];
    }
    // Text with tabs and a last word without its value is no damage.
    ConsoleScope console("compass_rotation 7\nr_gamma\t2.5  \n\nodd");
    EXPECT_TRUE(QTE_TakeStartupNotices().empty());
    EXPECT_FALSE(console.app.dir().exists("vars.cfg.bad"));
}

TEST(Console, VarsCfgRoundTripInTheProgramFolder)
{
    // A vars.cfg in the working folder must be ignored: the console reads and writes the program
    // folder that AppDirectoryScope sets, and the launch folder's file stays unchanged.
    TempDir launch;
    launch.write("vars.cfg", "compass_rotation 99\n");
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(launch.path());
    {
        AppDirectoryScope app;
        ConInit();
        ConRegisterVar("compass_rotation", "", "0");
        ConRegisterVar("name", "", "abc");
        ConExecuteLine("compass_rotation 45");
        ConShutdown();
        // One line per variable, name then blank then value, in registration order; no temporary
        // file remains after the save.
        EXPECT_EQ(app.read("vars.cfg"), "compass_rotation 45\nname abc\n");
        EXPECT_FALSE(app.dir().exists("vars.cfg.tmp"));

        // A second start reads the saved value back, beating the default "0".
        ConInit();
        EXPECT_STREQ(ConRegisterVar("compass_rotation", "", "0")->svalue, "45");
        ConShutdown();
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(launch.read("vars.cfg"), "compass_rotation 99\n");
}

TEST(Console, NoVariablesWritesNoFile)
{
    AppDirectoryScope app;
    ConInit();
    ConShutdown();
    EXPECT_FALSE(app.dir().exists("vars.cfg"));
}

TEST(Console, FailedWriteKeepsTheOldFile)
{
    AppDirectoryScope app;
    app.dir().write("vars.cfg", "compass_rotation 3\n");
    // A folder in the way of the temporary file makes the save fail.
    std::filesystem::create_directory(app.dir().file("vars.cfg.tmp"));
    ConInit();
    ConRegisterVar("compass_rotation", "", "0");
    ConExecuteLine("compass_rotation 9");
    ConShutdown();
    // When the temporary file cannot be created, the old vars.cfg stays as it was and the failure
    // is logged.
    EXPECT_EQ(app.read("vars.cfg"), "compass_rotation 3\n");
    EXPECT_NE(app.read("conlog.txt").find("ConSaveVarsCfg(): невозможно записать"), std::string::npos);
}

TEST(Console, OverlongTextsAreCutWithoutSplittingLetters)
{
    std::string longName(300, 'n');
    std::string longValue;
    for (int i = 0; i < 200; ++i)
        longValue += "я";
    // The seeded line holds a 300-byte name and a 400-byte value made of two-byte letters.
    ConsoleScope console(longName + " " + longValue + "\n");

    // The loaded name is cut to 255 bytes, and the value to 254 bytes, an even count, so no letter
    // is split.
    cvar_s* saved = ConRegisterVar(longName.substr(0, 255).c_str(), "", "0");
    EXPECT_EQ(strlen(saved->svalue), 254u);
    EXPECT_TRUE(IsValidUtf8(saved->svalue));

    // The full 300-byte name is cut the same way at registration, so it finds the same record.
    cvar_s* var = ConRegisterVar(longName.c_str(), std::string(400, 'd').c_str(), "0");
    EXPECT_EQ(var, saved);
    cvar_s* other = ConRegisterVar("other", std::string(400, 'd').c_str(), longValue.c_str());
    EXPECT_EQ(strlen(other->description), 255u);
    // The description is cut to 255 bytes; the default value to 258 bytes, again an even count of
    // two-byte letters.
    EXPECT_EQ(strlen(other->svalue), 258u);
    EXPECT_TRUE(IsValidUtf8(other->svalue));

    ConExecuteLine(("other x" + longValue).c_str());
    // "x" plus the letters is cut to 259 bytes: one ASCII byte and 129 whole letters.
    EXPECT_EQ(strlen(other->svalue), 259u);
    EXPECT_TRUE(IsValidUtf8(other->svalue));

    std::string log = console.log();
    // Each of the three places that cut text writes its own message to the log.
    EXPECT_NE(log.find("ConLoadVarsCfg(): слишком длинное слово"), std::string::npos);
    EXPECT_NE(log.find("ConRegisterVar(): слишком длинный текст"), std::string::npos);
    EXPECT_NE(log.find("ConExecuteLine(): слишком длинный текст"), std::string::npos);
}

TEST(Console, KeyNamesListsEveryCode)
{
    ConsoleScope console;
    ConCmdKeyNames();
    std::string log = console.log();
    // One line per code; code 10 names the line feed character itself.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 257);
    // Code 10's name is itself a line feed, so its line ends with two of them.
    EXPECT_NE(log.find("\n10\t=\t\n\n11\t=\t"), std::string::npos);
    EXPECT_NE(log.find("\n8\t=\tBackSpace\n"), std::string::npos);
    EXPECT_NE(log.find("\n112\t=\tF1\n"), std::string::npos);
    // The listing ends with code 255.
    EXPECT_EQ(log.rfind("255\t=\tя\n"), log.size() - strlen("255\t=\tя\n"));
}

TEST(Console, CountTexturesWithoutAMapSaysSo)
{
    ConsoleScope console;
    ConCmdCountTextures();
    EXPECT_EQ(console.log(), "ConCmdCountTextures(): нет открытой карты\n");
}

TEST(Console, GlInfoWithoutAContextPrintsEmptyStrings)
{
    ConsoleScope console;
    ConCmdGlInfo();
    // Without a context the GL strings are empty, so only the heading before GL_VENDOR is
    // compared.
    EXPECT_EQ(console.log().substr(0, console.log().find("GL_VENDOR")), "====Информация об OpenGL====\n");
}

TEST(ConsoleDeathTest, ExitEndsTheProcessWithCodeOne)
{
    // The fast style forks at the point of the check, so the child process inherits the console
    // set up below.
    GTEST_FLAG_SET(death_test_style, "fast");
    ConsoleScope console;
    ConRegisterCommand("exit", "Выход, моментальный", ConCmdExit);
    // The empty pattern matches any output, so only the exit code 1 is checked.
    EXPECT_EXIT(ConExecuteLine("exit"), testing::ExitedWithCode(1), "");
}
