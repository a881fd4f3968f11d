// Ruvick under the editor's texture loading: the background loader thread and the GUI thread's
// synchronous loads, each holding the GL lock as the host does, with the real image library. The
// document's texture plug-in is reached through the loader's plug-in call, installed here as the plug-in
// host installs it.

#include "core/AsyncTexLoader.h"
#include "core/GLContextLock.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/TexturePluginLoad.h"
#include "document/Document.h"
#include "tests/plugins/texframe/TexturePluginTest.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/TextureReadback.h"
#include "tests/support/WadBuilder.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace
{
// Lines printed on either thread.
std::mutex g_printLock;
std::vector<std::string> g_prints;

void PrintFromAnyThread(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::lock_guard lock(g_printLock);
    g_prints.push_back(text);
}

Plugin_LoadTextureImagesFn g_load = nullptr;
PluginApi* g_api = nullptr;

bool LoadThroughRuvick(QTE_Document* document, qte_texture_s* texture)
{
    if (!document->m_pTexturePlugin)
        return false;
    g_load(texture, g_api);
    return true;
}

class RuvickLoaderThreadTest : public TexturePluginTest
{
protected:
    RuvickLoaderThreadTest() : TexturePluginTest("Ruvick", "plugins/cfg/ruvick.cfg")
    {
        host.api()->pApi_LoadImage = QTE_LoadImage;
        host.api()->pApi_Print = PrintFromAnyThread;
        g_prints.clear();
    }

    void SetUp() override
    {
        Load();
        ASSERT_NE(plugin, nullptr);
        g_load = plugin->Export<Plugin_LoadTextureImagesFn>("Plugin_LoadTextureImages");
        g_api = host.api();
        QTE_SetTexturePluginLoad(LoadThroughRuvick);
        document.m_pTexturePlugin = reinterpret_cast<QTE_BasicPlugin*>(plugin.get());
    }

    void TearDown() override
    {
        AsyncTexLoader_Stop();
        QTE_SetTexturePluginLoad(nullptr);
        for (qte_textures_category_s* category : Categories())
        {
            for (qte_texture_s* texture : category->textures)
            {
                if (PictavoImage* image = QTE_TextureImage(texture))
                    QTE_FreeImage(image);
            }
        }
    }

    void LoadPack(const WadBuilder& pack)
    {
        dir.write("textures.wad", pack.build());
        // The image library's folder is the program folder now.
        library.dir().write("plugins/cfg/ruvick.cfg",
                            "dir \"" + dir.file("textures.wad") + "\"\nuse_in_cfg \"*\"\n");
    }

    GLTestContext gl;
    ImageLibraryScope library;
    QTE_Document document;
};

class TwoByTwoTest : public RuvickLoaderThreadTest
{
protected:
    void SetUp() override
    {
        // Top row: red, green; bottom row: blue, white.
        std::vector<WadColour> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        WadBuilder pack;
        pack.add("face", MiptexLump("face", 2, 2, {0, 1, 2, 3}, palette));
        LoadPack(pack);
        RuvickLoaderThreadTest::SetUp();
    }
};

class ManyTexturesTest : public RuvickLoaderThreadTest
{
protected:
    static constexpr int COUNT = 64;
    void SetUp() override
    {
        WadBuilder pack;
        for (int i = 0; i < COUNT; ++i)
            pack.add("t" + std::to_string(i), PatternMiptexLump("t" + std::to_string(i), 256, 256));
        LoadPack(pack);
        RuvickLoaderThreadTest::SetUp();
    }
};
} // namespace

TEST_F(TwoByTwoTest, AFacesMiptexLoadsOnTheLoaderThreadWithItsPixels)
{
    qte_texture_s* texture = Categories()[0]->textures.data[0];
    AsyncTexLoader_Start();
    AsyncTexLoader_Enqueue(texture, &document);
    ASSERT_TRUE(WaitFor([&] { return QTE_TextureImage(texture) != nullptr; }));

    PictavoImage* image = QTE_TextureImage(texture);
    EXPECT_EQ(image->pictureWidth, 2);
    EXPECT_EQ(image->pictureHeight, 2);
    // Bottom row first.
    EXPECT_EQ(TexturePixels(image->texture),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    EXPECT_TRUE(g_prints.empty());
}

TEST_F(ManyTexturesTest, LoaderAndGuiThreadLoadsNeverOverlapInThePlugin)
{
    std::vector<qte_texture_s*> textures;
    for (qte_texture_s* texture : Categories()[0]->textures)
        textures.push_back(texture);
    AsyncTexLoader_Start();
    for (int i = 0; i < COUNT; i += 2)
        AsyncTexLoader_Enqueue(textures[i], &document);
    // The GUI thread's loads that may overlap the loader hold the GL lock, as the render plug-in's
    // texture request does.
    for (int i = 1; i < COUNT; i += 2)
    {
        GLContextLock();
        QTE_SynchLoadTexture(textures[i], &document);
        GLContextUnlock();
    }
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (qte_texture_s* texture : textures)
            {
                if (!QTE_TextureImage(texture))
                    return false;
            }
            return true;
        }));
    std::lock_guard lock(g_printLock);
    EXPECT_TRUE(g_prints.empty()) << g_prints.front();
}
