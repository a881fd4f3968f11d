/*
 * Drives the export and import menu items the loader made for the map-saving test plug-in, and the
 * serializer adapter under a document's own save and load. The fixture loads the plug-in and
 * builds a small map. File dialogs are faked through ScriptedPrompts. The new-map command is faked
 * through NewMapCommand, whose counters show the windows made, run and closed.
 */
#include "plugin_host/PluginMenuItems.h"

#include "document/Document.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/SerializePlugin.h"
#include "tests/plugin_host/LoaderFixture.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
// Only brushes count: the comparison adds 1 for a brush and 0 for the light entity or any other
// kind.
int BrushCount(const QTE_Document& document)
{
    int count = 0;
    for (QTE_SelectableObject* object : document.m_Objects)
        count += object->Classify() == SO_BRUSH;
    return count;
}

// The saving and loading plug-in loaded, its items in the menus; an open map of two boxes and a light.
class PluginMenuItems : public LoaderFixture
{
protected:
    void SetUp() override
    {
        Install("LoaderMapRender", "map.so");
        QTE_LoadAllPlugins();
        // Every test clicks export item 0, so SetUp stops here if the plug-in made none.
        ASSERT_EQ(shell.exportMenu.ChildCount(), 1);
        document = maps.NewDocument();
        MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 64, 64));
        MapDocumentFixture::AddBox(document.get(), Vector(128, 0, 0), Vector(192, 64, 32));
        MapDocumentFixture::AddEntity(document.get(), "light", Vector(32, 32, 128));
    }

    void Export(const std::string& name)
    {
        // The export item works on the active document, so this one is made active for the click
        // only.
        ActiveDocumentScope active(document.get());
        // This is the path the faked save dialog answers.
        prompts.path = maps.dir.file(name);
        shell.exportMenu.child(0).click();
    }

    std::unique_ptr<QTE_Document> document;
    ScriptedPrompts prompts;
    NewMapCommand newMap{maps};
};

TEST_F(PluginMenuItems, ExportAddsThePluginsExtensionOnlyToANameWithout)
{
    // Kept for the check that exporting leaves the modified state as it was.
    const int32_t modified = document->m_iModified;
    Export("plain");
    EXPECT_EQ(prompts.shownDialogs, std::vector<std::string>{"save"});
    EXPECT_EQ(prompts.shownFilter, "Loader test map|*.ltm");
    EXPECT_TRUE(maps.dir.exists("plain.ltm"));
    EXPECT_EQ(document->m_iModified, modified) << "an export is no save of the map";

    Export("kept.dat");
    EXPECT_TRUE(maps.dir.exists("kept.dat"));
    EXPECT_FALSE(maps.dir.exists("kept.dat.ltm"));

    // The dialog is now declined, so no file may be written.
    prompts.confirm = false;
    Export("cancelled");
    EXPECT_FALSE(maps.dir.exists("cancelled.ltm"));
}

TEST_F(PluginMenuItems, ImportLoadsTheExportedMapIntoANewWindow)
{
    Export("round.ltm");
    // The file is opened without its extension, yet the window is named round.ltm, so the import
    // adds the format's extension too.
    prompts.path = maps.dir.file("round");
    shell.importMenu.child(0).click();

    ASSERT_EQ(newMap.made.size(), 1u);
    QTE_Document& imported = *newMap.made[0];
    EXPECT_EQ(prompts.shownDialogs.back(), "open");
    EXPECT_EQ(newMap.window.fileName, "round.ltm");
    EXPECT_EQ(BrushCount(imported), 2);
    ASSERT_EQ(imported.m_Entities.count, document->m_Entities.count);
    // The last entity is the light placed at (32, 32, 128) in SetUp.
    EXPECT_EQ(imported.m_Entities[imported.m_Entities.count - 1]->RenderOrigin(), Vector(32, 32, 128));
}

TEST_F(PluginMenuItems, ARefusedImportClosesItsNewWindow)
{
    // No such file exists, so the plug-in refuses the load after the new window was started.
    prompts.path = maps.dir.file("missing.ltm");
    shell.importMenu.child(0).click();
    EXPECT_EQ(newMap.runs, 1);
    EXPECT_EQ(newMap.closed, 1);
    EXPECT_TRUE(newMap.made.empty()) << "no empty map is left in a window";
}

// The adapter under the document's own save and load: the records pass through the plug-in unchanged.
TEST_F(PluginMenuItems, TheAdapterSavesAndLoadsAMapThroughThePlugin)
{
    QTE_SerializePlugin* adapter = Adapter(0x70);
    ASSERT_NE(adapter, nullptr);
    const std::string path = maps.dir.file("saved.ltm");
    // Unlike an export, a save through the adapter marks the document unmodified.
    ASSERT_TRUE(document->SaveToFile(path.c_str(), adapter));
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);

    std::unique_ptr<QTE_Document> loaded = maps.NewDocument();
    ASSERT_TRUE(loaded->LoadFromFile(path.c_str(), adapter));
    EXPECT_EQ(BrushCount(*loaded), 2);
    EXPECT_EQ(loaded->m_Entities.count, document->m_Entities.count);
    // The plug-in's log shows the write sequence and then the load sequence, each with the
    // document handed over in between.
    EXPECT_NE(
        Log(g_AllPlugins[0])
            .find("OpenWrite " + path + ";SetDocument;CloseWrite;Load " + path + ";SetDocument;EndLoad;"),
        std::string::npos);
    EXPECT_FALSE(loaded->LoadFromFile(maps.dir.file("missing.ltm").c_str(), adapter))
        << "the plug-in's refusal is passed on";
}

TEST_F(PluginMenuItems, ACancelledOrDeclinedImportLeavesEveryMapAlone)
{
    Export("round.ltm");
    // The original map is active, so an import wrongly made into it would show in its brush count.
    ActiveDocumentScope active(document.get());
    const int brushes = BrushCount(*document);
    const std::string logBefore = Log(g_AllPlugins[0]);

    prompts.confirm = false;
    shell.importMenu.child(0).click();
    EXPECT_EQ(newMap.runs, 0) << "a cancelled dialog makes no window";

    prompts.confirm = true;
    prompts.path = maps.dir.file("round.ltm");
    // The dialog is answered, but the new-map command refuses to make a window.
    newMap.decline = true;
    shell.importMenu.child(0).click();
    EXPECT_EQ(newMap.runs, 1);
    EXPECT_EQ(BrushCount(*document), brushes) << "the import never goes into the active map";
    EXPECT_EQ(Log(g_AllPlugins[0]), logBefore) << "nothing was loaded";
}
} // namespace
