#include "scripting/LuaState.h"

#include "core/ActiveDocument.h"
#include "core/DevTextures.h"
#include "core/FileSystem.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "document/ObjectProvider.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "scripting/ScriptOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FileContents.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/ValueScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
QTE_Document* g_activeDocument = nullptr;

struct ScriptLines : QTE_ScriptOutputPane
{
    std::vector<std::string> lines;

    ScriptLines() { QTE_SetScriptOutputPane(this); }
    ~ScriptLines() { QTE_SetScriptOutputPane(nullptr); }
    void AppendLine(const char* line) override { lines.emplace_back(line); }
};

// A map of a game with a light class, active, with the editor's program data and the cube chosen in
// the main window.
class LuaStateTest : public ::testing::Test
{
protected:
    LuaStateTest()
    {
        app.dir().write(
            "zzzeditor.pak",
            PakBuilder().add("scripts/vector.lua", ReadSourceFile("data/scripts/vector.lua")).build());
        QTE_FS_Init();
        app.dir().write("game.fgd", "@SolidClass = worldspawn : \"World\" []\n"
                                    "@PointClass = light : \"Light\" [ _light(string) : \"Brightness\" ]\n");
        fgdPath = app.dir().file("game.fgd");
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
        QTE_SetObjectPanel(nullptr);
        QTE_SetActiveDocumentQuery(nullptr);
        document.reset();
        QTE_FreeGameClassesLoaders();
        QTE_FS_Shutdown();
    }

    void Run(const std::string& script)
    {
        QTE_LuaState state(script.c_str());
        state.Run();
    }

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
    ScriptLines output;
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
        if (c.console)
            EXPECT_TRUE(console.Contains(c.console)) << c.script;
    }
}

TEST_F(LuaStateTest, PrintWritesPlainTextWithoutSeparatorsThenALineEnd)
{
    Run("print(\"50%\", \"%s\", 7)");
    EXPECT_EQ(console.lines, (std::vector<std::string>{"50%", "%s", "7", "\n"}));
}

TEST_F(LuaStateTest, ANaNOrHugeIdIsAnErrorOfTheScript)
{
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
    Run("this is not lua");
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_NE(output.lines[0].find("'=' expected"), std::string::npos) << output.lines[0];
}

TEST_F(LuaStateTest, ARuntimeErrorStopsTheScriptButKeepsWhatItDid)
{
    const uint32_t objects = document->m_Objects.count;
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

TEST_F(LuaStateTest, LibraryCallsWithoutADocumentAreErrors)
{
    g_activeDocument = nullptr;
    Run("EntWork.CreateEntity(\"light\", Vector:new(0, 0, 0))");
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_NE(output.lines[0].find("CreateEntity(): нет открытой карты"), std::string::npos)
        << output.lines[0];
}

TEST_F(LuaStateTest, CreatePrimitiveBrushUsesTheLastTwoTablesAndLeavesTheGizmoShown)
{
    document->m_pBoxGizmo->Show();
    Run("BrushWork.CreatePrimitiveBrush({x = 1000}, {x = 0, y = 0, z = 0}, {x = 32, y = 16, z = 8})");
    QTE_SelectableObject* brush = LastObject();
    ASSERT_EQ(brush->Classify(), SO_BRUSH);
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(32, 16, 8));
    EXPECT_EQ(brush->m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_TRUE(document->m_pBoxGizmo->IsVisible());

    const uint32_t objects = document->m_Objects.count;
    Run("BrushWork.CreatePrimitiveBrush(Vector:new(32, 0, 0), Vector:new(0, 16, 16))");
    EXPECT_EQ(document->m_Objects.count, objects) << "mins above maxs build nothing";
    EXPECT_TRUE(console.Contains("Область пуста!"));
}

TEST_F(LuaStateTest, EntityKeysAreSetOnceAndOnlyOnEntities)
{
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
    Run("EntWork.SetEntityKey(" + std::to_string(brushId) + ", \"k\", \"v\")");
    EXPECT_TRUE(console.Contains("SetEntityKey(): объект с индексом " + std::to_string(brushId) +
                                 " не является энтитей"));
}
