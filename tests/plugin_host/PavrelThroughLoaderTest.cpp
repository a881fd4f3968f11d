// The render plug-in as the editor runs it: loaded by the loader from the program folder into the
// render, import, export and all lists, and called through the host's wrapper.

#include "core/DevTextures.h"
#include "core/TextureImageAccess.h"
#include "core/common/ElfHash.h"
#include "document/Document.h"
#include "engine/GLEntryPoints.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/RePlugin.h"
#include "plugins/plugin_api/RenderRecords.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextureReadback.h"

#include <cstdlib>
#include <string>

namespace
{
constexpr uint32_t PAVREL_UID = 203356856;

bool Holds(const TPluginList& list, const QTE_BasicPlugin* plugin)
{
    for (const QTE_BasicPlugin* held : list)
        if (held == plugin)
            return true;
    return false;
}

class PavrelThroughLoader : public BuiltPluginFixture
{
protected:
    GLTestContext gl;
};

class PavrelWorldThroughLoader : public PavrelThroughLoader
{
protected:
    PavrelWorldThroughLoader() { shell.mainWindowOpen = true; }
    // As the program ends: the plug-ins, which give their images back, go before the image library.
    ~PavrelWorldThroughLoader() override
    {
        QTE_FreeSerializers();
        QTE_UnloadAllPlugins();
    }

    // The program folder from here on, with the image library bound.
    ImageLibraryScope library;
};
} // namespace

TEST_F(PavrelWorldThroughLoader, FreeingAWorldLeavesTheMissingTexturePictureWhole)
{
    shell.view = gl.descriptor();
    library.dir().write("textures/dev/emo_checkers.png",
                        EncodePicture(PictureFormat::Png, 8, 8, 3, std::vector<uint8_t>(192, 200)));
    DevTex_Init();
    PictavoImage* missing = DevTex_MissingTextureImage();
    ASSERT_NE(missing, nullptr);
    InstallBuilt("Pavrel");
    QTE_LoadAllPlugins();
    ASSERT_EQ(g_AllPlugins.count, 1u);
    auto* pavrel = dynamic_cast<QTE_RePlugin*>(g_AllPlugins[0]);
    ASSERT_NE(pavrel, nullptr);

    // A document without a texture plug-in gives every texture the missing-texture picture.
    std::unique_ptr<QTE_Document> document = maps.NewDocument();
    ASSERT_EQ(document->m_pTexturePlugin, nullptr);
    ActiveDocumentScope active(document.get());
    maps.dir.write("maps/room.bsp", BoxRoomBsp().build());
    for (int load = 0; load < 2; ++load)
    {
        ReWorldHandle world = pavrel->LoadWorld(maps.dir.file("maps/room.bsp").c_str());
        ASSERT_NE(world, nullptr);
        pavrel->FreeWorld(world);
    }
    EXPECT_EQ(QTE_TextureImage(g_EmoTexture), missing);
    EXPECT_TRUE(glIsTexture(missing->texture));
    EXPECT_EQ(TexturePixels(missing->texture), std::vector<uint8_t>(192, 200));
    DevTex_Shutdown();
}

TEST_F(PavrelThroughLoader, OneRecordInTheRenderImportExportAndAllLists)
{
    shell.view = gl.descriptor();
    InstallBuilt("Pavrel");
    QTE_LoadAllPlugins();

    ASSERT_EQ(g_AllPlugins.count, 1u);
    auto* pavrel = dynamic_cast<QTE_RePlugin*>(g_AllPlugins[0]);
    ASSERT_NE(pavrel, nullptr);
    EXPECT_TRUE(Holds(g_RenderPlugins, pavrel) && Holds(g_ImportPlugins, pavrel) &&
                Holds(g_ExportPlugins, pavrel));
    EXPECT_EQ(g_TexturePlugins.count + g_GameSimPlugins.count, 0u);
    EXPECT_EQ(pavrel->m_iCaps, 7);
    EXPECT_STREQ(pavrel->m_szDescription, "Движок отрисовки моделей GoldSource/Xash");
    EXPECT_EQ(pavrel->m_uUID, ElfHash(ToWindows1251(pavrel->m_szDescription).c_str()));
    EXPECT_EQ(pavrel->m_uUID, PAVREL_UID);
    EXPECT_EQ(QTE_FindPluginByUID(PAVREL_UID), pavrel);
    ASSERT_EQ(shell.importMenu.ChildCount(), 1);
    ASSERT_EQ(shell.exportMenu.ChildCount(), 1);
    EXPECT_STREQ(shell.importMenu.Child(0)->Caption(), "HL1 Bsp ( *.bsp )");
    EXPECT_STREQ(shell.exportMenu.Child(0)->Caption(), "HL1 Bsp ( *.bsp )");
    EXPECT_NE(Adapter(PAVREL_UID), nullptr);

    // A document's game through the wrapper.
    TempDir game;
    game.write("valve/models/barney.mdl", "IDST");
    const qte_re_game_s record = {"Half-Life", game.path().c_str(), "valve", nullptr};
    pavrel->SetGame(&record);
    EXPECT_EQ(pavrel->LoadModel(nullptr, "models/barney.mdl"), 0);
    EXPECT_EQ(pavrel->GetTextureFlags("SKY"), 1u);
    char* names = nullptr;
    ASSERT_EQ(pavrel->ListModels(&names), 1);
    EXPECT_STREQ(names, "models/barney.mdl");
    pavrel->FreeList(names);
    EXPECT_EQ(pavrel->LoadWorld(game.file("maps/none.bsp").c_str()), nullptr);
}
