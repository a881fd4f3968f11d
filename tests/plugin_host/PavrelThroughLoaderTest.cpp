// The render plug-in as the editor runs it: loaded by the loader from the program folder into the
// render, import, export and all lists, and called through the host's wrapper.

#include "core/DevTextures.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/common/BoundedCopy.h"
#include "core/common/ElfHash.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "engine/GLEntryPoints.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/PluginServicesBinding.h"
#include "plugin_host/RePlugin.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/RenderRecords.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/plugin_host/HeldPlugins.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextureReadback.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
constexpr uint32_t PAVREL_UID = 203356856;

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

// Compiled maps imported into documents and exported from them through the serializer adapter, with the
// program's own data (the bump picture) and the plug-in as the documents' render engine.
class PavrelMapsThroughLoader : public PavrelThroughLoader
{
protected:
    PavrelMapsThroughLoader() : library(true)
    {
        shell.mainWindowOpen = true;
        shell.view = gl.descriptor();
        QTE_InstallPluginServices();
    }
    ~PavrelMapsThroughLoader() override
    {
        QTE_FreeSerializers();
        QTE_UnloadAllPlugins();
        QTE_UninstallPluginServices();
    }

    void SetUp() override
    {
        serializer = LoadBuilt("Pavrel", PAVREL_UID);
        ASSERT_NE(serializer, nullptr);
        pavrel = dynamic_cast<QTE_RePlugin*>(g_AllPlugins[0]);
        ASSERT_NE(pavrel, nullptr);
        // The loader leaves no context current; documents draw and load in the views' context.
        ASSERT_TRUE(gl.makeCurrent());
        // The documents' game: a folder of the test's own.
        QTE_BoundedCopy(maps.config.m_szGamePath, sizeof(maps.config.m_szGamePath), game.path().c_str());
        QTE_BoundedCopy(maps.config.m_szModName, sizeof(maps.config.m_szModName), "valve");
    }

    // A new map drawn by the plug-in.
    std::unique_ptr<QTE_Document> NewDocument()
    {
        std::unique_ptr<QTE_Document> document = maps.NewDocument();
        document->m_pRenderPlugin = pavrel;
        return document;
    }

    ImageLibraryScope library;
    TempDir game;
    QTE_Serializer* serializer = nullptr;
    QTE_RePlugin* pavrel = nullptr;
};

// Every entity's keys with a value, by its class's name; an origin as its three numbers.
std::map<std::string, std::map<std::string, std::string>> EntityKeys(const QTE_Document& document)
{
    std::map<std::string, std::map<std::string, std::string>> entities;
    for (const QTE_Entity* entity : document.m_Entities)
    {
        std::map<std::string, std::string> keys;
        for (const qteObjectKeyValue_s& key : entity->m_Keys)
        {
            float x, y, z;
            if (std::string(key.key) == "origin" && sscanf(key.value, "%f %f %f", &x, &y, &z) == 3)
                keys[key.key] = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
            else if (key.value[0])
                keys[key.key] = key.value;
        }
        entities[entity->m_szClassName] = keys;
    }
    return entities;
}
} // namespace

// Import gives the document the map's entities and its world; export writes the world's file with the
// document's entities, which import again the same.
TEST_F(PavrelMapsThroughLoader, AnImportedMapExportsAndImportsAgainWithTheSameEntities)
{
    BspBuilder bsp = BoxRoomBsp();
    // No texture: the room needs no texture plug-in.
    bsp.miptex[0] = std::nullopt;
    bsp.models.push_back({Vector(0, 0, 0), Vector(64, 64, 0), Vector(), {}, 0, 2, 1});
    bsp.entities = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\n}\n"
                   "{\n\"classname\" \"info_player_start\"\n\"origin\" \"32 32 8\"\n}\n"
                   "{\n\"classname\" \"func_door\"\n\"model\" \"*1\"\n\"speed\" \"100\"\n}\n" +
                   std::string(1, '\0');
    const std::string path = maps.dir.file("maps/room.bsp");
    maps.dir.write("maps/room.bsp", bsp.build());

    std::unique_ptr<QTE_Document> document = NewDocument();
    ASSERT_TRUE(document->LoadFromFile(path.c_str(), serializer));
    EXPECT_NE(document->m_hWorld, 0u);
    const auto imported = EntityKeys(*document);
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_EQ(imported.at("info_player_start").at("origin"), "32.000000 32.000000 8.000000");
    EXPECT_EQ(imported.at("func_door").at("model"), "*1");
    EXPECT_EQ(imported.at("worldspawn").at("wad"), "a.wad");

    const std::string out = maps.dir.file("maps/out.bsp");
    ASSERT_TRUE(document->ExportToFile(out.c_str(), serializer));
    std::unique_ptr<QTE_Document> again = NewDocument();
    ASSERT_TRUE(again->LoadFromFile(out.c_str(), serializer));
    EXPECT_NE(again->m_hWorld, 0u);
    auto reimported = EntityKeys(*again);
    // Every entity now carries its origin, the world's and the door's where the map places them.
    EXPECT_EQ(reimported.at("worldspawn").at("origin"), "0.000000 0.000000 0.000000");
    EXPECT_EQ(reimported.at("func_door").at("origin"), "0.000000 0.000000 0.000000");
    for (const char* className : {"worldspawn", "func_door"})
        reimported.at(className).erase("origin");
    EXPECT_EQ(reimported, imported);
}

// A document whose world did not come from a compiled map cannot be exported: the message, no file, and
// the export fails.
TEST_F(PavrelMapsThroughLoader, ADocumentWithoutACompiledWorldIsNotExported)
{
    std::unique_ptr<QTE_Document> document = NewDocument();
    MapDocumentFixture::AddEntity(document.get(), "info_player_start", Vector(0, 0, 0));
    const std::string out = maps.dir.file("out.bsp");
    EXPECT_FALSE(document->ExportToFile(out.c_str(), serializer));
    EXPECT_TRUE(console.Contains("Сохранение в BSP возможно только для документов импортированных из BSP"));
    EXPECT_FALSE(maps.dir.exists("out.bsp"));
    EXPECT_FALSE(maps.dir.exists("out.bsp.tmp"));
}

// The bump picture of world faces with a deluxe file comes with the program's data: flat and without
// gloss, so that it keeps the lightmap's light.
TEST_F(PavrelMapsThroughLoader, TheProgramDataHoldsAFlatBumpPicture)
{
    PictavoImage* bump = QTE_LoadImage("bump.tga", nullptr, 0);
    ASSERT_NE(bump, nullptr);
    const std::unique_ptr<PictavoImage, void (*)(PictavoImage*)> given(bump, QTE_FreeImage);
    EXPECT_EQ(bump->pictureWidth, 16);
    EXPECT_EQ(bump->pictureHeight, 16);
    const std::vector<uint8_t> pixels = TexturePixels(bump->texture);
    ASSERT_EQ(pixels.size(), 16u * 16u * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(std::vector<uint8_t>(pixels.begin() + long(i), pixels.begin() + long(i) + 4),
                  (std::vector<uint8_t>{128, 128, 255, 0}))
            << "pixel " << i / 4;
}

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
