// The WAD3 texture plug-in as the editor runs it: loaded by the loader from the program folder with the
// host's own table, its categories asked through the host's call, and a face's texture looked up by
// name in a document, loaded through the plug-in into the image library.

#include "core/DocTexture.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/PluginServicesBinding.h"
#include "plugin_host/TexturePluginCalls.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/TextureReadback.h"
#include "tests/support/WadBuilder.h"

#include <cstring>

namespace
{
constexpr uint32_t RUVICK_UID = 60337561;

class RuvickThroughLoader : public BuiltPluginFixture
{
protected:
    RuvickThroughLoader() { QTE_InstallPluginServices(); }
    ~RuvickThroughLoader() override { QTE_UninstallPluginServices(); }

    GLTestContext gl;
    // The program folder from here on, with the image library bound.
    ImageLibraryScope library;
};

TEST_F(RuvickThroughLoader, AFacesTextureFoundByNameLoadsWithItsPixels)
{
    // Top row: red, green; bottom row: blue, white.
    WadBuilder pack;
    pack.add("FACE", MiptexLump("FACE", 2, 2, {0, 1, 2, 3},
                                {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}));
    maps.dir.write("textures.wad", pack.build());
    library.dir().write("plugins/cfg/ruvick.cfg",
                        "dir \"" + maps.dir.file("textures.wad") + "\"\nuse_in_cfg \"*\"\n");
    InstallBuilt("Ruvick");
    QTE_LoadAllPlugins();
    ASSERT_EQ(g_TexturePlugins.count, 1u);
    QTE_BasicPlugin* ruvick = g_TexturePlugins[0];
    EXPECT_EQ(ruvick->m_uUID, RUVICK_UID);

    int32_t count = 0;
    qte_textures_category_s** categories = QTE_GetTexCatList(ruvick, &count);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(categories[0]->textures.count, 1u);
    EXPECT_STREQ(categories[0]->textures.data[0]->name, "FACE");

    std::unique_ptr<QTE_Document> document = maps.NewDocument();
    document->m_pTexturePlugin = ruvick;
    QTE_BrushObject* box =
        MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 64, 64), "face");
    QTE_DocTexture* used = box->m_Faces[0]->m_pTexture;
    EXPECT_EQ(used, document->GetTextureByName("Face"));
    ASSERT_EQ(used->m_pTexture, categories[0]->textures.data[0]) << "the plug-in's entry, found in any case";
    PictavoImage* image = QTE_TextureImage(used->m_pTexture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pictureWidth, 2);
    EXPECT_EQ(image->pictureHeight, 2);
    // Bottom row first.
    EXPECT_EQ(TexturePixels(image->texture),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
    // The catalogue's pictures are the image library's until the program frees them.
    QTE_FreeImage(image);
}
} // namespace
