#include "engine/GLEntryPoints.h"

#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"
#include "persistence/SerializerRegistry.h"
#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/TopViewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int SIZE = 64;

// Maps saved by the map file serializer under a name the render plug-in takes for a compiled world
// (".bsp") or not (".tqm"), loaded into documents of a game configuration with the recording plug-in.
class DocumentPlugins : public testing::Test
{
protected:
    DocumentPlugins()
    {
        QTE_BoundedCopy(maps.config.m_szGameName, sizeof(maps.config.m_szGameName), "Half-Life");
        QTE_BoundedCopy(maps.config.m_szGamePath, sizeof(maps.config.m_szGamePath), "/games/hl");
        QTE_BoundedCopy(maps.config.m_szModName, sizeof(maps.config.m_szModName), "valve");
        std::unique_ptr<QTE_Document> source = maps.NewDocument();
        MapDocumentFixture::AddBox(source.get(), Vector(8, 8, 0), Vector(24, 24, 16));
        for (const std::string& path : {WorldPath(), MapPath()})
            EXPECT_TRUE(source->SaveToFile(path.c_str(), Tqm()));
    }

    static QTE_Serializer* Tqm() { return QTE_FindSerializerByUID(0); }
    std::string WorldPath() const { return maps.dir.file("c1a0.bsp"); }
    std::string MapPath() const { return maps.dir.file("c1a0.tqm"); }

    // A new map with the recording plug-in as render plug-in (or none), loaded from the path.
    std::unique_ptr<QTE_Document> Load(const std::string& path, bool withRenderPlugin)
    {
        std::unique_ptr<QTE_Document> document = maps.NewDocument();
        if (withRenderPlugin)
            document->m_pRenderPlugin = plugins.render.get();
        plugins.Forget();
        EXPECT_TRUE(document->LoadFromFile(path.c_str(), Tqm()));
        return document;
    }

    void DrawFrame(QTE_Document* document)
    {
        document->m_pCurrentViewport = &viewport;
        document->RenderFrame();
    }

    GLTestContext gl{SIZE, SIZE};
    MapDocumentFixture maps;
    RecordingPlugins plugins;
    WindowsShell windows;
    // Over x and y from 0 to 64.
    TopViewport viewport{SIZE, SIZE, 0, SIZE};
};

TEST_F(DocumentPlugins, LoadingAWorldTellsTheGameDrawsTheWorldAndGivesItBackWithTheDocument)
{
    std::unique_ptr<QTE_Document> document = Load(WorldPath(), true);
    ASSERT_NE(document->m_hWorld, 0u);
    const auto calls = plugins.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].slot, "LoadWorld");
    EXPECT_EQ(calls[0].arguments, WorldPath());
    EXPECT_EQ(calls[1].slot, "SetGame");
    EXPECT_EQ(calls[1].arguments.rfind("Half-Life|/games/hl|valve|0x", 0), 0u) << calls[1].arguments;

    plugins.Forget();
    DrawFrame(document.get());
    EXPECT_EQ(plugins.CallsOf("DrawWorld").size(), 1u);
    plugins.Forget();
    document.reset();
    EXPECT_EQ(plugins.Slots(), std::vector<std::string>{"FreeWorld"});
    EXPECT_EQ(plugins.CallsOf("FreeWorld")[0].arguments, "world");
}

TEST_F(DocumentPlugins, NoWorldIsGivenBackWhileTheProgramCloses)
{
    std::unique_ptr<QTE_Document> document = Load(WorldPath(), true);
    windows.mainWindowOpen = false;
    plugins.Forget();
    document.reset();
    EXPECT_TRUE(plugins.Calls().empty());
}

TEST_F(DocumentPlugins, AMapThatIsNoCompiledWorldIsNeverDrawnAsOne)
{
    std::unique_ptr<QTE_Document> document = Load(MapPath(), true);
    EXPECT_EQ(document->m_hWorld, 0u);
    EXPECT_EQ(plugins.Slots(), (std::vector<std::string>{"LoadWorld", "SetGame"}));
    plugins.Forget();
    DrawFrame(document.get());
    EXPECT_TRUE(plugins.CallsOf("DrawWorld").empty());
    document.reset();
    EXPECT_TRUE(plugins.CallsOf("FreeWorld").empty());
}

// The world's sky name selects the render plug-in's first sky of that name whatever its case, before the
// compiled world is asked for; a name the plug-in lacks leaves the sky as it was.
TEST_F(DocumentPlugins, TheWorldsSkyNameSelectsThePluginsSkyOfThatName)
{
    const struct
    {
        const char* skyName;
        std::vector<std::string> slots;
        const char* selected;
    } cases[] = {
        {"NIGHT", {"GetSkyList", "SetSky", "LoadWorld", "SetGame"}, "1"},
        {"desert", {"GetSkyList", "SetSky", "LoadWorld", "SetGame"}, "0"},
        {"dusk", {"GetSkyList", "LoadWorld", "SetGame"}, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.skyName);
        std::unique_ptr<QTE_Document> source = maps.NewDocument();
        // The world's class gives it the key.
        int sky = source->m_pWorldspawn->FindKey("skyname");
        ASSERT_GE(sky, 0);
        source->m_pWorldspawn->SetKeyValue(sky, c.skyName);
        ASSERT_TRUE(source->SaveToFile(MapPath().c_str(), Tqm()));
        std::unique_ptr<QTE_Document> document = Load(MapPath(), true);
        EXPECT_EQ(plugins.Slots(), c.slots);
        if (c.selected)
        {
            EXPECT_EQ(plugins.CallsOf("SetSky")[0].arguments, c.selected);
        }

        Load(MapPath(), false);
        EXPECT_TRUE(plugins.Calls().empty());
    }
}

// Entities with a model are drawn by the render plug-in only when the document has one; otherwise they
// stay boxes, and the plug-in hears nothing of the document.
TEST_F(DocumentPlugins, ADocumentWithoutRenderPluginTellsItNothingAndDrawsBoxes)
{
    for (bool withRenderPlugin : {true, false})
    {
        SCOPED_TRACE(withRenderPlugin ? "render plug-in" : "none");
        std::unique_ptr<QTE_Document> document = Load(MapPath(), withRenderPlugin);
        QTE_Entity* entity =
            MapDocumentFixture::AddEntity(document.get(), "info_player_start", Vector(32, 32, 0));
        entity->m_Render.modelIndex = 7;
        QTE_DrawObject(entity, QTE_DocumentViewport::RENDER_TEXTURED);
        const size_t expected = withRenderPlugin ? 1 : 0;
        EXPECT_EQ(plugins.CallsOf("SetGame").size(), expected);
        EXPECT_EQ(plugins.CallsOf("DrawEntity").size(), expected);
        if (!withRenderPlugin)
        {
            EXPECT_TRUE(plugins.Calls().empty());
        }
    }
}
} // namespace
