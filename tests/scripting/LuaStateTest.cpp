/*
 * Runs Lua scripts through QTE_LuaState against a live map document and checks what they print,
 * what they change and how they are confined. The fixture builds a program folder holding a pak
 * with the vector script, a game definition with worldspawn and light classes, and a new map made
 * active through the active-document query. It also sets up an object panel with the first common
 * brush object chosen. Scripts reach all of these through the editor's Generic, EntWork and
 * BrushWork libraries. Output lines and console lines are captured separately, so a test can tell
 * a script's own printing and errors from the editor's messages. Stops driven through AskedStop or
 * QTE_ScriptStop must end loops, Lua's long calls, child programs and editor calls part-way
 * through.
 */
#include "scripting/LuaState.h"

#include "core/ActiveDocument.h"
#include "core/DevTextures.h"
#include "core/FileSystem.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/Entity.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "document/HistoryTracker.h"
#include "document/ObjectAction.h"
#include "document/ObjectProvider.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "scripting/ScriptOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/AskedStop.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FileContents.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/ProcessEnded.h"
#include "tests/support/ScriptOutputLines.h"
#include "tests/support/StopOnceNumbered.h"
#include "tests/support/Substituted.h"
#include "tests/support/ValueScope.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Read by the active-document query the fixture installs; setting it to null lets a test run a
// script with no open map.
QTE_Document* g_activeDocument = nullptr;

// A map of a game with a light class, active, with the editor's program data and the cube chosen in
// the main window.
class LuaStateTest : public ::testing::Test
{
protected:
    LuaStateTest()
    {
        // The pak is written before QTE_FS_Init, so the file system can find scripts/vector.lua,
        // which scripts rely on for Vector:new.
        app.dir().write(
            "zzzeditor.pak",
            PakBuilder().add("scripts/vector.lua", ReadSourceFile("data/scripts/vector.lua")).build());
        QTE_FS_Init();
        app.dir().write("game.fgd", "@SolidClass = worldspawn : \"World\" []\n"
                                    "@PointClass = light : \"Light\" [ _light(string) : \"Brightness\" ]\n");
        fgdPath = app.dir().file("game.fgd");
        // fgdFiles points into fgdPath's buffer, so fgdPath must stay unchanged while config is in
        // use.
        fgdFiles[0] = fgdPath.data();
        config.m_iFGDCount = 1;
        config.m_pszFGDFiles = fgdFiles;
        config.m_iGridSize = 8192;
        document = std::make_unique<QTE_Document>();
        document->m_pGameConfig = &config;
        document->NewMap();
        g_activeDocument = document.get();
        QTE_SetActiveDocumentQuery([] { return g_activeDocument; });
        panel.m_pChosenProvider = &primitives;
        panel.m_iChosenObject = 0;
        QTE_SetObjectPanel(&panel);
    }
    ~LuaStateTest() override
    {
        // Teardown runs in reverse of setup. The panel and the document query are removed before
        // the document is freed, then the class loaders go, and the file system the fixture opened
        // is shut down last.
        QTE_SetObjectPanel(nullptr);
        QTE_SetActiveDocumentQuery(nullptr);
        document.reset();
        QTE_FreeGameClassesLoaders();
        QTE_FS_Shutdown();
    }

    // Each run gets a fresh QTE_LuaState, destroyed when Run returns, so globals one script sets
    // do not carry into the next.
    void Run(const std::string& script)
    {
        QTE_LuaState state(script.c_str());
        state.Run();
    }

    // Tests use this as the object a script has just made.
    QTE_SelectableObject* LastObject() const { return document->m_Objects[document->m_Objects.count - 1]; }

    AppDirectoryScope app;
    qte_texture_s emo{};
    ValueScope<qte_texture_s*> emoScope{g_EmoTexture, &emo};
    std::string fgdPath;
    char* fgdFiles[1] = {};
    qte_game_cfg_s config{};
    std::unique_ptr<QTE_Document> document;
    QTE_CommonBrushObjects primitives;
    QTE_ObjectPanel panel;
    ScriptOutputLines output;
    ConsoleLines console;
};
} // namespace

TEST_F(LuaStateTest, ScriptsReachTheOutputAndTheConsole)
{
    struct Case
    {
        const char* script;
        std::vector<std::string> output;
        const char* console;
    };
    // Con_Printf puts each argument on its own output line, while print, the editor's refusals and
    // unknown-id reports go to the console. A failed CreateEntity hands nil to the script. The
    // vector sum shows the pak's vector script loaded with its addition and string form.
    const Case cases[] = {
        {"Generic.Con_Printf(1, \"a\")", {"1", "a"}, nullptr},
        {"print(\"50%\", 7)", {}, "50%"},
        {"local id = EntWork.CreateEntity(\"nope\", Vector:new(0, 0, 0)) Generic.Con_Printf(tostring(id))",
         {"nil"},
         "CreateEntity(): неизвестный класс nope"},
        {"Generic.Con_Printf(tostring(Vector:new(1, 2, 3) + Vector:new(1, 1, 1)))", {"(2, 3, 4)"}, nullptr},
        {"EntWork.SetEntityKey(99999, \"k\", \"v\")",
         {},
         "SetEntityKey(): объект с индексом 99999 не найден"},
        {"EntWork.SynchronizeRenderKeys(99999)",
         {},
         "Synchronize_RenderKeys(): объект с индексом 99999 не найден"},
    };
    for (const Case& c : cases)
    {
        output.lines.clear();
        console.lines.clear();
        Run(c.script);
        EXPECT_EQ(output.lines, c.output) << c.script;
        // The console is checked for a message only when one is expected, while the output is
        // always compared in full.
        if (c.console)
            EXPECT_TRUE(console.Contains(c.console)) << c.script;
    }
}

TEST_F(LuaStateTest, PrintWritesPlainTextWithoutSeparatorsThenALineEnd)
{
    Run("print(\"50%\", \"%s\", 7)");
    // Each argument is its own console line, and the line end is a further one. "50%" and "%s"
    // come through unchanged, so the text is never used as a format.
    EXPECT_EQ(console.lines, (std::vector<std::string>{"50%", "%s", "7", "\n"}));
}

TEST_F(LuaStateTest, ANaNOrHugeIdIsAnErrorOfTheScript)
{
    // 0/0 is NaN, 1e300 lies far beyond any integer, and 1/0 is infinity. Each must end the script
    // with its error before "after" prints, so the output holds one line.
    for (const char* script : {"EntWork.SetEntityKey(0/0, \"k\", \"v\") Generic.Con_Printf(\"after\")",
                               "EntWork.SynchronizeRenderKeys(1e300) Generic.Con_Printf(\"after\")",
                               "EntWork.SynchronizeRenderKeys(1/0) Generic.Con_Printf(\"after\")"})
    {
        output.lines.clear();
        Run(script);
        ASSERT_EQ(output.lines.size(), 1u) << script;
        EXPECT_NE(output.lines[0].find("does not fit an integer"), std::string::npos) << output.lines[0];
    }
}

TEST_F(LuaStateTest, ASyntaxErrorIsReportedOnLoadAndTheScriptIsNotRun)
{
    // A load failure prints one line, the parser's message, and no part of the script runs.
    Run("this is not lua");
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_NE(output.lines[0].find("'=' expected"), std::string::npos) << output.lines[0];
}

TEST_F(LuaStateTest, ARuntimeErrorStopsTheScriptButKeepsWhatItDid)
{
    const uint32_t objects = document->m_Objects.count;
    // The second call passes the number 5 where a vector is read, so indexing it fails, but the
    // first brush stays in the map.
    Run("BrushWork.CreatePrimitiveBrush(Vector:new(0, 0, 0), Vector:new(16, 16, 16))\n"
        "BrushWork.CreatePrimitiveBrush(5, Vector:new(16, 16, 16))\n"
        "Generic.Con_Printf(\"not reached\")");
    EXPECT_EQ(document->m_Objects.count, objects + 1);
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_NE(output.lines[0].find("attempt to index a number value"), std::string::npos) << output.lines[0];
}

// The stop check is the editor's count hook: a script may not set hooks of its own, even through
// require, but reads the stack and its debug information as before.
TEST_F(LuaStateTest, SettingAHookIsAnErrorAndTheRestOfTheDebugLibraryStays)
{
    // The third form passes a coroutine as the first argument, which is sethook's thread variant,
    // and it is refused the same way.
    for (const char* script : {"debug.sethook()", "require(\"debug\").sethook(print, \"l\")",
                               "debug.sethook(coroutine.create(function() end), print, \"c\")"})
    {
        output.lines.clear();
        Run(std::string(script) + " Generic.Con_Printf(\"after\")");
        ASSERT_EQ(output.lines.size(), 1u) << script;
        EXPECT_NE(output.lines[0].find("debug.sethook(): скрипт не может менять перехватчик"),
                  std::string::npos)
            << output.lines[0];
    }
    output.lines.clear();
    Run("Generic.Con_Printf(debug.getinfo(1, \"l\").currentline, type(debug.traceback()))");
    EXPECT_EQ(output.lines, (std::vector<std::string>{"1", "string"}));
}

// Lua runs no hook in a finalizer, nor in xpcall's message handler after the hook's own error, and a
// debug library or C library of the script's could take the hook away: each way is closed. Every loop
// below would outlast the stop were it not closed, then say so.
TEST_F(LuaStateTest, NoScriptEscapesTheStop)
{
    // Three hundred million empty iterations far outlast the thousand stop questions, so a
    // finalizer that ran unchecked would get to print "ran".
    const char* const FINALIZER = "function() for i = 1, 3e8 do end Generic.Con_Printf(\"ran\") end";
    struct Case
    {
        std::string script;
        const char* error;
    };
    // A case with a null error must end with the stop line alone. The others must be refused
    // before they reach their loop, with the given message as their one output line.
    const Case cases[] = {
        {"xpcall(function() while true do end end, function(e) for i = 1, 3e8 do end "
         "Generic.Con_Printf(\"ran\") return e end)",
         nullptr},
        {"xpcall(function() error(\"x\") end, function(e) for i = 1, 3e8 do end Generic.Con_Printf(\"ran\") "
         "end)",
         nullptr},
        {std::string("local p = newproxy(true) getmetatable(p).__gc = ") + FINALIZER + " keep = p",
         "newproxy(): недоступно скриптам"},
        {std::string("getmetatable(io.stdout).__gc = ") + FINALIZER, "attempt to index a string value"},
        {std::string("debug.setmetatable(io.stdout, {__gc = ") + FINALIZER + "})",
         "debug.setmetatable(): недоступно скриптам"},
        {std::string("debug.getregistry()[\"FILE*\"].__gc = ") + FINALIZER,
         "debug.getregistry(): недоступно скриптам"},
        {std::string("debug.getmetatable(io.stdout).__gc = ") + FINALIZER,
         "debug.getmetatable(): недоступно скриптам"},
        {"package.loadlib(\"liblua5.1-c++.so.0\", \"luaopen_debug\")() debug.sethook() "
         "for i = 1, 3e8 do end Generic.Con_Printf(\"ran\")",
         "package.loadlib(): скрипт не может загружать библиотеки C"},
        {"package.loaded.debug = nil package.cpath = \"/usr/lib/x86_64-linux-gnu/liblua5.1-c++.so.0;"
         "/usr/lib/x86_64-linux-gnu/liblua5.1.so.0\" require(\"debug\").sethook() "
         "for i = 1, 3e8 do end Generic.Con_Printf(\"ran\")",
         "module 'debug' not found"},
    };
    for (const Case& c : cases)
    {
        output.lines.clear();
        {
            // Asked at every call and allocation, the question lets each script reach its way out first.
            int asked = 0;
            AskedStop stop([&asked] { return ++asked > 1000; });
            QTE_LuaState state(c.script.c_str());
            state.Run(&stop);
        }
        // There is exactly one line either way, the stop line or the refusal; a second line would
        // be "ran" from a loop that outran the stop.
        EXPECT_EQ(output.lines.size(), 1u) << c.script;
        // Skipped when empty, so a failed count is not followed by indexing an empty vector.
        if (output.lines.empty())
            continue;
        if (c.error)
            EXPECT_NE(output.lines[0].find(c.error), std::string::npos) << output.lines[0];
        else
            EXPECT_EQ(output.lines[0], QTE_SCRIPT_STOPPED_LINE) << c.script;
    }
}

// What the editor's scripts use of the same functions stays.
TEST_F(LuaStateTest, XpcallHandlersAndFilesWorkAsBefore)
{
    // Lua's error with level 0 hands the bare message "x" to the handler. io.type still sees a
    // file, and strings keep string as their __index, so closing off the files' metatable leaves
    // strings' untouched.
    Run("Generic.Con_Printf(select(2, xpcall(function() error(\"x\", 0) end, function(e) return \"handled \" "
        ".. e "
        "end)), io.type(io.stdout), tostring(getmetatable(\"\").__index == string))");
    EXPECT_EQ(output.lines, (std::vector<std::string>{"handled x", "file", "true"}));
}

// The window's history list, counted each time the document asks for it to be refilled.
struct CountedListRefills : QTE_DocumentWindowLink
{
    int refills = 0;
    void RequestRedraw() override {}
    void RefreshHistoryList() override { ++refills; }
    bool IsClosing() const override { return false; }
    void SetFileName(const char*) override {}
};

// Whatever a run makes and changes is one step of the history, its list refilled once: undo takes it all
// back, the keys of an entity that was there before included, and redo does it again.
TEST_F(LuaStateTest, ARunIsOneHistoryStepAndRefillsTheListOnce)
{
    // The lamp is made by an earlier run, so the key changes below alter an entity that existed
    // before the counted run.
    Run("EntWork.CreateEntity(\"light\", Vector:new(0, 0, 0))");
    auto* lamp = static_cast<QTE_Entity*>(LastObject());
    const std::string lampId = std::to_string(lamp->m_iObjectId);
    const uint32_t objects = document->m_Objects.count;
    const size_t actions = document->m_pHistory->m_UndoList.size();
    CountedListRefills window;
    // Attached only around the counted run and detached right after it, so the earlier run's
    // refill is not counted.
    document->m_pWindow = &window;
    Run("for i = 0, 49 do BrushWork.CreatePrimitiveBrush(Vector:new(i * 32, 0, 0), Vector:new(i * 32 + 16, "
        "16, "
        "16)) end\n"
        "local id = EntWork.CreateEntity(\"light\", Vector:new(0, 64, 0))\n"
        "EntWork.SetEntityKey(id, \"targetname\", \"new\")\n"
        "EntWork.SetEntityKey(" +
        lampId + ", \"_light\", \"1 2 3 4\")\nEntWork.SetEntityKey(" + lampId + ", \"targetname\", \"old\")");
    document->m_pWindow = nullptr;
    EXPECT_EQ(window.refills, 1);
    const std::vector<QTE_ObjectAction*>& undo = document->m_pHistory->m_UndoList;
    ASSERT_GT(undo.size(), actions);
    EXPECT_STREQ(undo[actions]->Name(), "Скрипт");
    for (size_t i = actions; i < undo.size(); ++i)
        EXPECT_EQ(undo[i]->m_iGroupId, undo[actions]->m_iGroupId) << i;
    // Fifty brushes from the loop plus one light give 51 new objects.
    ASSERT_EQ(document->m_Objects.count, objects + 51);

    document->m_pHistory->Undo();
    EXPECT_EQ(document->m_Objects.count, objects);
    // After undo, the lamp's _light is back to what it held before the run, and its targetname is
    // gone.
    EXPECT_STRNE(lamp->m_Keys[lamp->FindKey("_light")].value, "1 2 3 4");
    EXPECT_LT(lamp->FindKey("targetname"), 0);
    document->m_pHistory->Redo();
    EXPECT_EQ(document->m_Objects.count, objects + 51);
    EXPECT_STREQ(lamp->m_Keys[lamp->FindKey("_light")].value, "1 2 3 4");
    EXPECT_STREQ(lamp->m_Keys[lamp->FindKey("targetname")].value, "old");
}

TEST_F(LuaStateTest, LibraryCallsWithoutADocumentAreErrors)
{
    // With no active document, the first library call ends the script with an error on the output.
    g_activeDocument = nullptr;
    Run("EntWork.CreateEntity(\"light\", Vector:new(0, 0, 0))");
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_NE(output.lines[0].find("CreateEntity(): нет открытой карты"), std::string::npos)
        << output.lines[0];
}

TEST_F(LuaStateTest, CreatePrimitiveBrushUsesTheLastTwoTablesAndLeavesTheGizmoShown)
{
    document->m_pBoxGizmo->Show();
    // The leading {x = 1000} is ignored: the last two tables are the corners, and plain tables
    // with x, y and z serve as vectors.
    Run("BrushWork.CreatePrimitiveBrush({x = 1000}, {x = 0, y = 0, z = 0}, {x = 32, y = 16, z = 8})");
    QTE_SelectableObject* brush = LastObject();
    ASSERT_EQ(brush->Classify(), SO_BRUSH);
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(32, 16, 8));
    EXPECT_EQ(brush->m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_TRUE(document->m_pBoxGizmo->IsVisible());

    const uint32_t objects = document->m_Objects.count;
    // A minimum x of 32 above a maximum x of 0 leaves an empty box, which is reported on the
    // console.
    Run("BrushWork.CreatePrimitiveBrush(Vector:new(32, 0, 0), Vector:new(0, 16, 16))");
    EXPECT_EQ(document->m_Objects.count, objects) << "mins above maxs build nothing";
    EXPECT_TRUE(console.Contains("Область пуста!"));
}

TEST_F(LuaStateTest, EntityKeysAreSetOnceAndOnlyOnEntities)
{
    // The second _light call replaces the first rather than adding a key. The 256-byte value is
    // longer than the 255-byte key record allows and is refused.
    Run("local id = EntWork.CreateEntity(\"light\", Vector:new(8, 16, 32))\n"
        "EntWork.SetEntityKey(id, \"_light\", \"1 2 3 4\")\n"
        "EntWork.SetEntityKey(id, \"_light\", \"255 255 255 300\")\n"
        "EntWork.SetEntityKey(id, \"targetname\", \"lamp\")\n"
        "EntWork.SetEntityKey(id, \"long\", string.rep(\"x\", 256))\n"
        "EntWork.SynchronizeRenderKeys(id)");
    auto* light = static_cast<QTE_Entity*>(LastObject());
    ASSERT_EQ(light->Classify(), SO_ENTITY);
    EXPECT_EQ(light->RenderOrigin(), Vector(8, 16, 32));
    int lights = 0;
    for (const qteObjectKeyValue_s& key : light->m_Keys)
        lights += std::string(key.key) == "_light";
    EXPECT_EQ(lights, 1);
    EXPECT_STREQ(light->m_Keys[light->FindKey("_light")].value, "255 255 255 300");
    EXPECT_STREQ(light->m_Keys[light->FindKey("targetname")].value, "lamp");
    EXPECT_LT(light->FindKey("long"), 0) << "too long for a key record";
    EXPECT_TRUE(console.Contains("SetEntityKey(): ключ или значение длиннее 255 байт"));

    Run("BrushWork.CreatePrimitiveBrush(Vector:new(0, 0, 0), Vector:new(16, 16, 16))");
    const int brushId = LastObject()->m_iObjectId;
    // A brush id is refused, since only entities take keys.
    Run("EntWork.SetEntityKey(" + std::to_string(brushId) + ", \"k\", \"v\")");
    EXPECT_TRUE(console.Contains("SetEntityKey(): объект с индексом " + std::to_string(brushId) +
                                 " не является энтитей"));
}

namespace
{
// The chunk Lua's own compiler makes of the text, as string.dump would give it.
std::string BinaryChunk(const char* text)
{
    // A separate plain Lua state does the compiling, so the dump is a chunk made by stock Lua that
    // the editor's state never sees.
    lua_State* compiler = luaL_newstate();
    std::string chunk;
    // When the load fails, nothing is dumped and the result stays empty, which the test asserts
    // against.
    if (luaL_loadstring(compiler, text) == 0)
        lua_dump(
            compiler,
            [](lua_State*, const void* bytes, size_t size, void* into)
            {
                static_cast<std::string*>(into)->append(static_cast<const char*>(bytes), size);
                // Returning zero tells lua_dump the write succeeded, so it keeps writing.
                return 0;
            },
            &chunk);
    lua_close(compiler);
    return chunk;
}

// The bytes as a Lua string literal.
std::string LuaLiteral(const std::string& bytes)
{
    std::string literal = "\"";
    for (const unsigned char c : bytes)
    {
        char escaped[8];
        // Each byte becomes a three-digit decimal escape, so a digit that follows is never read
        // into it. Byte 7 gives \007 and the widest, 255, gives \255, which is five characters
        // plus the terminator in the eight-byte buffer.
        snprintf(escaped, sizeof(escaped), "\\%03u", c);
        literal += escaped;
    }
    return literal + "\"";
}
} // namespace

// What a script holds at once is capped: the call that would pass the cap fails with Lua's own error, which
// the script may catch; what it held is given back.
TEST_F(LuaStateTest, AScriptsMemoryIsCapped)
{
    // Doubling "x" 28 times would need a string of 2^28 = 268435456 bytes, which is past the cap.
    // pcall catches the failure, and after collectgarbage a million-byte string can still be made.
    Run("local ok, e = pcall(function() local s = \"x\" for i = 1, 28 do s = s .. s end return #s end) "
        "collectgarbage() Generic.Con_Printf(tostring(ok), e, #string.rep(\"y\", 1e6))");
    EXPECT_EQ(output.lines, (std::vector<std::string>{"false", "not enough memory", "1000000"}));
}

// A stop reaches a long call of Lua's own, which runs no instruction of the script's but allocates.
TEST_F(LuaStateTest, AStopReachesALongCallOfLuas)
{
    QTE_LuaState state("Generic.Con_Printf(#string.rep(\"x\", 5e7))");
    QTE_ScriptStop stop;
    // The stop is requested before Run, so the first check inside string.rep's allocation ends the
    // run before Con_Printf is reached.
    stop.Request();
    state.Run(&stop);
    EXPECT_EQ(output.lines, std::vector<std::string>{QTE_SCRIPT_STOPPED_LINE});
}

// No way of loading code takes a binary chunk, which Lua does not check; text loads through each as
// before.
TEST_F(LuaStateTest, NoLoaderTakesABinaryChunk)
{
    const std::string binary = BinaryChunk("Generic.Con_Printf(\"ran\")");
    ASSERT_FALSE(binary.empty());
    app.dir().write("chunk.luac", binary);
    // loadfile skips a first line that starts with '#', so the shebang file tests the chunk behind
    // that line.
    app.dir().write("shebang.luac", "#!/usr/bin/lua\n" + binary);
    app.dir().write("modules/binary.lua", binary);
    app.dir().write("text.lua", "Generic.Con_Printf(\"text\")");
    app.dir().write("modules/text.lua", "Generic.Con_Printf(\"text\")");
    const char REFUSED[] = "двоичный код Lua не загружается: скрипт загружает только текст";
    // Each entry loads the chunk a different way: as a string, from a reader function, from a
    // file, from a file after a shebang line, through dofile, and through require with
    // package.path.
    const char* const scripts[] = {
        "Generic.Con_Printf(select(2, loadstring(CHUNK)))",
        "local n = 0 Generic.Con_Printf(select(2, load(function() n = n + 1 if n == 1 then return CHUNK end "
        "end)))",
        "Generic.Con_Printf(select(2, loadfile(\"DIR/chunk.luac\")))",
        "Generic.Con_Printf(select(2, loadfile(\"DIR/shebang.luac\")))",
        "dofile(\"DIR/chunk.luac\")",
        "package.path = \"DIR/modules/?.lua\" require(\"binary\")",
    };
    for (const char* script : scripts)
    {
        output.lines.clear();
        Run(Substituted(Substituted(script, "CHUNK", LuaLiteral(binary)), "DIR", app.dir().path()));
        ASSERT_EQ(output.lines.size(), 1u) << script;
        EXPECT_NE(output.lines[0].find(REFUSED), std::string::npos) << output.lines[0];
    }
    // Nor is the script's own text one.
    output.lines.clear();
    // Here the chunk is the script's own source, and it must be refused the same way.
    Run(binary);
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_NE(output.lines[0].find(REFUSED), std::string::npos) << output.lines[0];

    output.lines.clear();
    Run(Substituted(
        "Generic.Con_Printf(tostring(string.dump))\n"
        "loadstring(\"Generic.Con_Printf('text')\")()\n"
        "local n = 0 load(function() n = n + 1 if n == 1 then return \"Generic.Con_Printf('text')\" "
        "end end)()\n"
        "loadfile(\"DIR/text.lua\")()\n"
        "dofile(\"DIR/text.lua\")\n"
        "package.path = \"DIR/modules/?.lua\" require(\"text\")\n"
        "Generic.Con_Printf(select(2, pcall(require, \"missing\")))",
        "DIR", app.dir().path()));
    ASSERT_EQ(output.lines.size(), 7u);
    // string.dump has been removed, so tostring of it prints nil.
    EXPECT_EQ(output.lines[0], "nil");
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(output.lines[i], "text") << i;
    // A missing module still reports the package.path file it tried.
    EXPECT_NE(output.lines[6].find("no file '" + app.dir().path() + "/modules/missing.lua'"),
              std::string::npos)
        << output.lines[6];
}

// A program the script waits for, or one a program left running, ends with the script's stop. The stop
// comes from another thread while the script waits: each wait waits on the stop itself, and the program
// never runs to its end.
TEST_F(LuaStateTest, ProgramsAScriptStartedEndWithItsStop)
{
    // Each of the first three programs writes its shell's process number to the pid file, then
    // sleeps 20 seconds before writing pid.slept. The last leaves a sleep running in the
    // background, renames its number's file into place so it is never read half-written, then
    // loops.
    const char* const scripts[] = {
        "os.execute(\"echo $$ > PID; sleep 20; echo > PID.slept\") Generic.Con_Printf(\"после\")",
        "io.popen(\"echo $$ > PID; sleep 20; echo > PID.slept\"):read(\"*a\") Generic.Con_Printf(\"после\")",
        "local f = io.popen(\"echo $$ > PID; sleep 20; echo > PID.slept\", \"w\") f:write(\"x\") f:close() "
        "Generic.Con_Printf(\"после\")",
        "os.execute(\"sleep 20 & echo $! > PID.new\") os.rename(\"PID.new\", \"PID\") while true do end",
    };
    const std::string pid = app.dir().file("pid");
    for (const char* script : scripts)
    {
        output.lines.clear();
        // Clears what a previous case left, so a stale number cannot be taken for this program's.
        std::remove(pid.c_str());
        std::remove((pid + ".slept").c_str());
        // StopOnceNumbered gives back the number the program wrote, which is checked below to have
        // ended.
        const std::string started = StopOnceNumbered(Substituted(script, "PID", pid), pid);
        EXPECT_EQ(output.lines, std::vector<std::string>{QTE_SCRIPT_STOPPED_LINE}) << script;
        // pid.slept would exist only if the sleep had run its whole 20 seconds.
        EXPECT_FALSE(app.dir().exists("pid.slept")) << "the stop did not reach the wait: " << script;
        ASSERT_FALSE(started.empty()) << script;
        EXPECT_TRUE(WaitFor([&] { return ProcessEnded(started); })) << script;
    }

    // Without a stop they work as Lua's own.
    output.lines.clear();
    Run(Substituted(
        "Generic.Con_Printf(io.popen(\"printf 'a\\\\nb'\"):read(\"*a\"), os.execute(\"exit 3\"))\n"
        "local f = io.popen(\"cat > OUT\", \"w\") f:write(\"привет\")\n"
        "Generic.Con_Printf(tostring(f:close()))",
        "OUT", app.dir().file("written")));
    // os.execute gives the raw wait status: exit code 3 times 256 = 768.
    EXPECT_EQ(output.lines, (std::vector<std::string>{"a\nb", "768", "true"}));
    EXPECT_EQ(app.read("written"), "привет");
}

namespace
{
// Whether the program's standard output is a file on disk that has grown past a megabyte.
bool OutputKeptInAFile(const std::string& pidText)
{
    // /proc/<pid>/fd/1 is the program's standard output. An empty pid text answers false before
    // stoi, which would throw on it.
    struct stat output = {};
    return !pidText.empty() &&
           stat(("/proc/" + std::to_string(std::stoi(pidText)) + "/fd/1").c_str(), &output) == 0 &&
           S_ISREG(output.st_mode) && output.st_size > (1 << 20);
}
} // namespace

// A program's output is read as the program writes it: a few lines of an endless one, then the close,
// which ends it; its output is never kept aside in a file that grows on disk meanwhile.
TEST_F(LuaStateTest, AProgramsOutputIsReadAsItIsWritten)
{
    const std::string pid = app.dir().file("pid");
    {
        // yes writes "y" lines without end. The three reads take a line, a line and one byte, and
        // close must end the program.
        QTE_LuaState state(Substituted("local f = io.popen(\"echo $$ > PID; exec yes\")\n"
                                       "local a, b, c = f:read(), f:read(\"*l\"), f:read(1)\n"
                                       "Generic.Con_Printf(a, b, c, tostring(f:close()), io.type(f))",
                                       "PID", pid)
                               .c_str());
        // Ends a run that keeps the output aside, which would otherwise fill the disk.
        AskedStop stop([&] { return OutputKeptInAFile(app.read("pid")); });
        state.Run(&stop);
    }
    EXPECT_EQ(output.lines, (std::vector<std::string>{"y", "y", "y", "true", "closed file"}));
    ASSERT_FALSE(app.read("pid").empty());
    // Closing the pipe ended yes rather than leaving it running.
    EXPECT_TRUE(ProcessEnded(app.read("pid")));
}

// Reading an argument of a call of the editor's libraries can run the script's own code, so a stop can
// land inside the call: the call then changes nothing, and whatever the run made stands whole as one
// step of the history. Each stop question walks the map as a repaint in it would.
TEST_F(LuaStateTest, AStopInsideAnEditorCallLeavesTheMapWhole)
{
    Run("EntWork.CreateEntity(\"light\", Vector:new(0, 0, 0))");
    const std::string lamp = std::to_string(LastObject()->m_iObjectId);
    // Any field read on this table loops forever, so passing it where a vector is read stops the
    // script inside the editor call.
    const std::string looping = "setmetatable({}, {__index = function() while true do end end})";
    struct Case
    {
        std::string script;
        int askedBeforeStop;
    };
    // With askedBeforeStop 0, the first question stops the run. The last case runs its loop until
    // the 41st question, making and changing objects along the way.
    const Case cases[] = {
        {"BrushWork.CreatePrimitiveBrush(Vector:new(0, 0, 0), LOOPING)", 0},
        {"BrushWork.CreatePrimitiveBrush(LOOPING, Vector:new(16, 16, 16))", 0},
        {"EntWork.CreateEntity(\"light\", LOOPING)", 0},
        {"BrushWork.CreatePrimitiveBrush(Vector:new(0, 0, 0), Vector:new(16, 16, 16)) "
         "EntWork.SetEntityKey(LAMP, \"targetname\", \"before\") "
         "BrushWork.CreatePrimitiveBrush(Vector:new(32, 0, 0), LOOPING)",
         0},
        {"for i = 1, 1e9 do BrushWork.CreatePrimitiveBrush(Vector:new(i % 100 * 32, 0, 0), "
         "Vector:new(i % 100 * 32 + 16, 16, 16)) EntWork.SetEntityKey(LAMP, \"targetname\", "
         "string.rep(\"n\", i % 200)) "
         "EntWork.CreateEntity(\"light\", Vector:new(i % 100, 0, 0)) end",
         40},
    };
    for (const Case& c : cases)
    {
        const std::string script = Substituted(Substituted(c.script, "LOOPING", looping), "LAMP", lamp);
        const uint32_t objects = document->m_Objects.count;
        const size_t steps = document->m_pHistory->m_UndoList.size();
        // The lamp's targetname before this case, or empty when it has none, kept for comparing
        // after undo.
        auto* light = static_cast<QTE_Entity*>(document->FindObjectById(std::stoi(lamp)));
        const std::string name = light->FindKey("targetname") >= 0
                                     ? light->m_Keys[light->FindKey("targetname")].value
                                     : std::string();
        output.lines.clear();
        int asked = 0;
        {
            AskedStop stop(
                [&]
                {
                    float extent = 0;
                    // Summing every object's maxs.x reads each object's bounds as a repaint would.
                    // Every case builds at x of 0 or more, so the sum is expected to stay at or
                    // above 0 at each question.
                    for (uint32_t i = 0; i < document->m_Objects.count; ++i)
                        extent += document->m_Objects[i]->m_Bounds.maxs.x;
                    EXPECT_GE(extent, 0) << script;
                    return ++asked > c.askedBeforeStop;
                });
            QTE_LuaState state(script.c_str());
            state.Run(&stop);
        }
        EXPECT_EQ(output.lines, std::vector<std::string>{QTE_SCRIPT_STOPPED_LINE}) << script;
        const uint32_t made = document->m_Objects.count;
        const std::vector<QTE_ObjectAction*>& undo = document->m_pHistory->m_UndoList;
        for (size_t i = steps; i < undo.size(); ++i)
            EXPECT_EQ(undo[i]->m_iGroupId, undo[steps]->m_iGroupId) << script;
        // No recorded step means the stop came before anything was made, so no object may have
        // been added.
        if (undo.size() == steps)
        {
            EXPECT_EQ(made, objects) << script;
            continue;
        }
        // Undo must restore both the object count and the lamp's targetname, and redo must bring
        // back exactly what the run made.
        document->m_pHistory->Undo();
        EXPECT_EQ(document->m_Objects.count, objects) << script;
        EXPECT_EQ(light->FindKey("targetname") >= 0 ? light->m_Keys[light->FindKey("targetname")].value
                                                    : std::string(),
                  name)
            << script;
        document->m_pHistory->Redo();
        EXPECT_EQ(document->m_Objects.count, made) << script;
    }
}
