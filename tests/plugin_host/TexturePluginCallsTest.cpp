#include "plugin_host/TexturePluginCalls.h"

#include "core/AsyncTexLoader.h"
#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/TextureHistoryManager.h"
#include "engine/GLEntryPoints.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace
{
qte_texture_s* NewTexture(std::deque<qte_texture_s>& store, const char* name,
                          qte_textures_category_s* category)
{
    qte_texture_s& texture = store.emplace_back();
    QTE_BoundedCopy(texture.name, sizeof(texture.name), name);
    texture.category = category;
    category->textures.push_back(&texture);
    ++category->textureCount;
    return &texture;
}

// A document with the recording plug-in as its texture plug-in, over a GL context, with the plug-in's
// categories "first" (BRICK, WATER), "second" (brick, SKY_BLUE) and an empty one whose list holds a
// texture it does not count (HIDDEN); a built-in category of the test's own holds "clip".
class TexturesByName : public testing::Test
{
protected:
    TexturesByName() : m_pSavedDevCategory(g_DevTexCategory)
    {
        for (qte_textures_category_s* category : {&first, &second, &empty})
            categoryList.push_back(category);
        firstBrick = NewTexture(store, "BRICK", &first);
        water = NewTexture(store, "WATER", &first);
        secondBrick = NewTexture(store, "brick", &second);
        sky = NewTexture(store, "SKY_BLUE", &second);
        NewTexture(store, "HIDDEN", &empty);
        empty.textureCount = 0;
        clip = NewTexture(store, "clip", &builtIn);
        // Loaded already: the image library is not needed.
        clip->loadState = QTE_TEXTURE_LOADED;
        g_DevTexCategory = &builtIn;
        plugins.SetCategories(categoryList.data(), static_cast<int>(categoryList.size()));
        document = maps.NewDocument();
        document->m_pTexturePlugin = plugins.render.get();
        plugins.Forget();
    }
    ~TexturesByName() override
    {
        document.reset();
        g_DevTexCategory = m_pSavedDevCategory;
    }

    GLTestContext gl;
    MapDocumentFixture maps;
    RecordingPlugins plugins;
    std::deque<qte_texture_s> store;
    qte_textures_category_s first{}, second{}, empty{}, builtIn{};
    std::vector<qte_textures_category_s*> categoryList;
    qte_texture_s *firstBrick, *water, *secondBrick, *sky, *clip;
    std::unique_ptr<QTE_Document> document;

private:
    qte_textures_category_s* m_pSavedDevCategory;
};

TEST_F(TexturesByName, EarlierCategoryWinsAndTheSecondAskFindsTheSameEntryInAnyCase)
{
    QTE_DocTexture* used = document->UseTextureByName("brick");
    EXPECT_EQ(used->m_pTexture, firstBrick);
    EXPECT_EQ(document->m_pCurrentTexture, used);
    // Loaded at once through the plug-in, with the host table.
    ASSERT_EQ(plugins.CallsOf("LoadTextureImages").size(), 1u);
    EXPECT_EQ(plugins.CallsOf("LoadTextureImages")[0].arguments, "BRICK|api");
    EXPECT_EQ(firstBrick->loadState, QTE_TEXTURE_LOADED);

    EXPECT_EQ(document->UseTextureByName("Brick"), used);
    EXPECT_EQ(document->GetTextureByName("BRICK"), used);
    EXPECT_EQ(document->GetTexture("bRiCk"), used);
    EXPECT_EQ(document->m_Textures.size(), 1u);
    EXPECT_EQ(plugins.CallsOf("LoadTextureImages").size(), 1u);
}

// A name the catalogue does not count or lacks keeps its name in a registry entry of its own, drawn
// with the missing-texture picture and made current as a found texture would be, but left out of the
// recent textures, where it would only show the missing picture.
TEST_F(TexturesByName, UncountedTexturesAndUnknownNamesKeepTheirNamesWithTheMissingPicture)
{
    for (const char* name : {"HIDDEN", "no_such_texture"})
    {
        SCOPED_TRACE(name);
        QTE_DocTexture* found = document->UseTextureByName(name);
        EXPECT_STREQ(found->m_pTexture->name, name);
        EXPECT_EQ(found->Picture(), g_EmoTexture);
        EXPECT_EQ(document->m_pCurrentTexture, found);
        EXPECT_EQ(document->UseTextureByName(name), found);
        EXPECT_EQ(document->m_pTextureHistory->NodeAt(0), nullptr);
    }
    EXPECT_EQ(document->UseTextureByName("No_Such_Texture"), document->m_Textures[1]);
    EXPECT_EQ(document->m_Textures.size(), 2u);
    EXPECT_TRUE(plugins.CallsOf("LoadTextureImages").empty());
}

// The entry of a missing name binds the missing-texture picture and has its size.
TEST_F(TexturesByName, AMissingNameDrawsWithTheMissingPicture)
{
    GLuint picture = 0;
    glGenTextures(1, &picture);
    PictavoImage image{};
    image.texture = picture;
    image.textureWidth = 64;
    image.textureHeight = 32;
    QTE_PublishTextureImage(g_EmoTexture, &image);
    QTE_DocTexture* missing = document->UseTextureByName("no_such_texture");
    glBindTexture(GL_TEXTURE_2D, 0);
    missing->Bind();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), picture);
    EXPECT_EQ(missing->Width(), 64);
    EXPECT_EQ(missing->Height(), 32);
    EXPECT_EQ(QTE_TextureImage(missing->m_pTexture), nullptr);
    QTE_PublishTextureImage(g_EmoTexture, nullptr);
    glDeleteTextures(1, &picture);
}

TEST_F(TexturesByName, BuiltInTextureIsRegisteredLikeAPluginTexture)
{
    QTE_DocTexture* found = document->UseTextureByName("CLIP");
    EXPECT_EQ(found->m_pTexture, clip);
    ASSERT_EQ(document->m_Textures.size(), 1u);
    EXPECT_EQ(document->m_Textures[0], found);
    EXPECT_EQ(document->m_pTextureHistory->NodeAt(0)->texture, found);
    EXPECT_EQ(document->UseTextureByName("clip"), found);
}

TEST_F(TexturesByName, GetTextureByNameRegistersWithoutMakingItCurrent)
{
    QTE_DocTexture* current = document->UseTextureByName("WATER");
    QTE_DocTexture* got = document->GetTextureByName("sky_blue");
    EXPECT_EQ(got->m_pTexture, sky);
    EXPECT_EQ(document->m_pCurrentTexture, current);
    EXPECT_EQ(document->m_Textures.size(), 2u);
    EXPECT_EQ(document->m_pTextureHistory->NodeAt(0)->texture, current);
    EXPECT_EQ(document->m_pTextureHistory->NodeAt(1), nullptr);
    // An unknown name keeps its name with the missing picture, and becomes current.
    QTE_DocTexture* fallback = document->GetTextureByName("no_such_texture");
    EXPECT_STREQ(fallback->m_pTexture->name, "no_such_texture");
    EXPECT_EQ(fallback->Picture(), g_EmoTexture);
    EXPECT_EQ(document->m_pCurrentTexture, fallback);
}

// Without a texture plug-in every name, even one of the built-in category, keeps its name with the
// missing picture, one registry entry a name in any case; the current texture stays. The entries end
// with the document.
TEST_F(TexturesByName, WithoutTexturePluginEachNameKeepsItsNameWithTheMissingPicture)
{
    document->m_pTexturePlugin = nullptr;
    QTE_DocTexture* before = document->m_pCurrentTexture;
    QTE_DocTexture* a = document->UseTextureByName("BRICK");
    QTE_DocTexture* b = document->GetTextureByName("brick");
    QTE_DocTexture* c = document->UseTextureByName("clip");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_STREQ(a->m_pTexture->name, "BRICK");
    EXPECT_STREQ(c->m_pTexture->name, "clip");
    for (QTE_DocTexture* reference : {a, c})
        EXPECT_EQ(reference->Picture(), g_EmoTexture);
    EXPECT_EQ(document->m_Textures.size(), 2u);
    EXPECT_EQ(document->m_pCurrentTexture, before);
    EXPECT_TRUE(plugins.Calls().empty());
}

// The render plug-in's flags replace the texture's word, once the document is ready.
TEST_F(TexturesByName, FlagsComeFromTheRenderPluginOnceTheDocumentIsReady)
{
    document->m_pRenderPlugin = plugins.render.get();
    sky->flags = 0x40;
    document->m_bReady = false;
    document->GetTextureByName("WATER");
    EXPECT_TRUE(plugins.CallsOf("GetTextureFlags").empty());

    document->m_bReady = true;
    document->GetTextureByName("SKY_BLUE");
    ASSERT_EQ(plugins.CallsOf("GetTextureFlags").size(), 1u);
    EXPECT_EQ(plugins.CallsOf("GetTextureFlags")[0].arguments, "SKY_BLUE");
    EXPECT_EQ(sky->flags, QTE_TEXTURE_FLAG_SKY);
    // A registered texture is not asked again; a missing name draws as the missing picture, unasked.
    document->UseTextureByName("sky_blue");
    EXPECT_EQ(document->GetTextureByName("sky_missing")->m_pTexture->flags, 0u);
    EXPECT_EQ(plugins.CallsOf("GetTextureFlags").size(), 1u);
}

struct StripRecorder : QTE_TextureHistoryManager
{
    using QTE_TextureHistoryManager::QTE_TextureHistoryManager;
    int renders = 0;
    void Render() override { ++renders; }
};

TEST_F(TexturesByName, RenderTextureHistoryDrawsTheStrip)
{
    QTE_TextureHistoryManager* original = document->m_pTextureHistory;
    StripRecorder strip(document.get());
    document->m_pTextureHistory = &strip;
    document->RenderTextureHistory();
    document->m_pTextureHistory = original;
    EXPECT_EQ(strip.renders, 1);
}

TEST(TexturePluginCalls, LibraryWithoutCategoryEntryOffersNoCategories)
{
    std::unique_ptr<QTE_BasicPlugin> plugin = OpenBareTexturePlugin();
    int32_t count = -1;
    EXPECT_EQ(QTE_GetTexCatList(plugin.get(), &count), nullptr);
    EXPECT_EQ(count, 0);
}

// The plug-in never sees a texture that names its own picture file, whether it is loaded at once or by
// the background loader; its other textures reach it on either path.
TEST(TexturePluginCalls, OwnPathTexturesNeverReachThePlugin)
{
    ImageLibraryScope images;
    GLTestContext gl;
    RecordingPlugins plugins;
    QTE_Document document;
    document.m_pTexturePlugin = plugins.render.get();
    qte_texture_s ownNow{}, ownLater{}, pluginNow{}, pluginLater{};
    for (qte_texture_s* texture : {&ownNow, &ownLater})
    {
        texture->flags = QTE_TEXTURE_FLAG_OWN_PATH;
        QTE_BoundedCopy(texture->path, sizeof(texture->path), "textures/none.png");
    }
    QTE_BoundedCopy(pluginNow.name, sizeof(pluginNow.name), "NOW");
    QTE_BoundedCopy(pluginLater.name, sizeof(pluginLater.name), "LATER");

    QTE_SynchLoadTexture(&ownNow, &document);
    QTE_SynchLoadTexture(&pluginNow, &document);
    AsyncTexLoader_Start();
    AsyncTexLoader_Enqueue(&ownLater, &document);
    AsyncTexLoader_Enqueue(&pluginLater, &document);
    const bool done = WaitFor(
        [&]
        {
            return QTE_TextureLoadState(&ownLater) == QTE_TEXTURE_LOADED &&
                   QTE_TextureLoadState(&pluginLater) == QTE_TEXTURE_LOADED && plugins.Calls().size() >= 2;
        });
    AsyncTexLoader_Stop();
    gl.makeCurrent();
    ASSERT_TRUE(done);
    std::vector<std::string> loaded;
    for (const RecordedCall& call : plugins.CallsOf("LoadTextureImages"))
        loaded.push_back(call.arguments);
    EXPECT_EQ(loaded, (std::vector<std::string>{"NOW|api", "LATER|api"}));
    // The image library's pictures for the missing files.
    for (qte_texture_s* texture : {&ownNow, &ownLater})
    {
        if (PictavoImage* image = QTE_TextureImage(texture))
            QTE_FreeImage(image);
    }
}
} // namespace
