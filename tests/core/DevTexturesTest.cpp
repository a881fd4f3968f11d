/*
 * Tests the development textures. DevTex_Init builds a category of 26 built-in textures, three
 * named global textures and 16 loading-animation frames, and DevTex_Shutdown clears those globals.
 * Each test first sets up a GL context and an image library scope. The first test checks the state
 * right after init, before the background loader runs. The second writes its own frame files and
 * checks the order in which frames are bound. The third starts the loader and waits until every
 * picture has arrived.
 */
#include "core/DevTextures.h"

#include "core/AsyncTexLoader.h"
#include "core/TextureImageAccess.h"
#include "engine/GLEntryPoints.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TextureReadback.h"
#include "tests/support/WaitFor.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Expected names in category order; each path is textures/dev/ plus the name plus .png.
const std::vector<std::string> BUILTIN_NAMES = {
    "aaatrigger", "aadeath", "aahurt", "aamultiple",  "aasound", "aaspecial", "aause",  "black", "blue",
    "clip",       "green",   "hint",   "monsterclip", "nodraw",  "null",      "origin", "red",   "save",
    "skip",       "sky",     "white",  "yellow",      "_dev_1",  "_dev_2",    "_dev_3", "{blue",
};

struct NamedTexture
{
    // Points at the global pointer rather than copying its value, because the globals are filled
    // only by DevTex_Init.
    qte_texture_s* const* texture;
    const char* name;
    const char* path;
};
const NamedTexture NAMED_TEXTURES[] = {
    {&g_EmoTexture, "EMO", "textures/dev/emo_checkers.png"},
    {&g_TerrainToolAreaTexture, "TerrainToolArea", "textures/zone.png"},
    {&g_GenericCircleTexture, "GenericCircle", "textures/circle.png"},
};

std::string FrameName(int number)
{
    char name[64];
    // %02d pads with a zero, so 1 gives textures/anim_loading/01.png.
    snprintf(name, sizeof(name), "textures/anim_loading/%02d.png", number);
    return name;
}
} // namespace

TEST(DevTextures, BuiltinCategoryListsItsTexturesInOrder)
{
    GLTestContext gl;
    ImageLibraryScope library;
    DevTex_Init();

    qte_textures_category_s* category = DevTex_Category();
    ASSERT_EQ(category, g_DevTexCategory);
    EXPECT_STREQ(category->name, "<Cлужебные>");
    EXPECT_EQ(category->name[1], 'C') << "the first letter is the Latin C";
    EXPECT_STREQ(category->path, "");
    EXPECT_EQ(category->gameConfig, nullptr);
    ASSERT_EQ(category->textureCount, 26);
    ASSERT_EQ(category->textures.size(), 26u);
    for (size_t i = 0; i < BUILTIN_NAMES.size(); ++i)
    {
        const qte_texture_s* texture = category->textures[uint32_t(i)];
        SCOPED_TRACE(BUILTIN_NAMES[i]);
        EXPECT_EQ(texture->name, BUILTIN_NAMES[i]);
        EXPECT_EQ(texture->path, "textures/dev/" + BUILTIN_NAMES[i] + ".png");
        EXPECT_EQ(texture->flags, 0x40000000u);
        EXPECT_EQ(texture->category, category);
        // Before the loader runs, every built-in texture is queued and has no image.
        EXPECT_EQ(QTE_TextureLoadState(texture), QTE_TEXTURE_QUEUED);
        EXPECT_EQ(QTE_TextureImage(texture), nullptr);
    }
    for (const NamedTexture& named : NAMED_TEXTURES)
    {
        SCOPED_TRACE(named.name);
        const qte_texture_s* texture = *named.texture;
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->name, named.name);
        EXPECT_STREQ(texture->path, named.path);
        EXPECT_EQ(texture->flags, 0x40000000u);
        EXPECT_EQ(texture->category, nullptr);
        // Named textures belong to no category and do not appear among the built-in ones.
        for (const qte_texture_s* member : category->textures)
            EXPECT_NE(member, texture);
    }
    // The loader has not run: only the missing-texture picture, which the loader itself falls back to, is
    // there already; the other named textures wait in its queue.
    ASSERT_NE(DevTex_MissingTextureImage(), nullptr);
    EXPECT_EQ(DevTex_MissingTextureImage(), QTE_TextureImage(g_EmoTexture));
    EXPECT_EQ(QTE_TextureLoadState(g_EmoTexture), QTE_TEXTURE_LOADED);
    EXPECT_EQ(QTE_TextureLoadState(g_TerrainToolAreaTexture), QTE_TEXTURE_QUEUED);
    EXPECT_EQ(QTE_TextureImage(g_GenericCircleTexture), nullptr);

    DevTex_Shutdown();
    // Shutdown sets the category, the named textures and the frame array back to null.
    EXPECT_EQ(g_DevTexCategory, nullptr);
    EXPECT_EQ(g_EmoTexture, nullptr);
    EXPECT_EQ(g_LoadingFrames, nullptr);
}

// Frames are loaded from files 01 to 16; binding starts at the second and never shows the first again.
TEST(DevTextures, LoadingAnimationCyclesThroughFrames02To16)
{
    GLTestContext gl;
    ImageLibraryScope library;
    // File n is n pixels wide, so each frame tells which file it came from.
    for (int n = 1; n <= 16; ++n)
        library.dir().write(FrameName(n),
                            EncodePicture(PictureFormat::Png, n, 1, 3, std::vector<uint8_t>(n * 3)));
    DevTex_Init();
    // Frames are read during init itself, so frame i already has width i + 1 here.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(g_LoadingFrames[i]->pictureWidth, i + 1);

    // Texturing is switched off first, so the check after the binds shows that binding turns it
    // back on.
    glDisable(GL_TEXTURE_2D);
    // Each bind moves one frame forward, starting at index 1, so fifteen binds cover files 02 to
    // 16.
    for (int i = 1; i <= 15; ++i)
    {
        DevTex_BindLoadingFrame();
        EXPECT_EQ(BoundTexture(), GLint(g_LoadingFrames[i]->texture)) << "bind " << i;
    }
    DevTex_BindLoadingFrame();
    // After the last frame the cycle wraps to index 1 and skips index 0.
    EXPECT_EQ(BoundTexture(), GLint(g_LoadingFrames[1]->texture)) << "the sixteenth bind shows file 02 again";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    DevTex_Shutdown();
}

// The program's own data holds every built-in picture; the loader uploads them in the background.
TEST(DevTextures, ProgramDataHoldsEveryBuiltinPicture)
{
    GLTestContext gl;
    ImageLibraryScope library(true);
    // The loader is running before DevTex_Init, so it can take up the textures that init queues.
    AsyncTexLoader_Start();
    DevTex_Init();

    std::vector<const qte_texture_s*> textures(g_DevTexCategory->textures.begin(),
                                               g_DevTexCategory->textures.end());
    for (const NamedTexture& named : NAMED_TEXTURES)
        textures.push_back(*named.texture);
    // WaitFor polls until every texture has an image; the loader is stopped afterwards, so no
    // upload happens during the checks.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            for (const qte_texture_s* texture : textures)
            {
                if (!QTE_TextureImage(texture))
                    return false;
            }
            return true;
        }));
    AsyncTexLoader_Stop();

    // The library's stand-in for a missing file is 2 pixels wide.
    for (const qte_texture_s* texture : textures)
    {
        SCOPED_TRACE(texture->path);
        PictavoImage* image = QTE_TextureImage(texture);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pictureWidth, 64);
    }
    // EMO is uploaded without alpha and the circle with alpha.
    EXPECT_EQ(QTE_TextureImage(g_EmoTexture)->internalFormat, GL_RGB);
    EXPECT_EQ(QTE_TextureImage(g_GenericCircleTexture)->internalFormat, GL_RGBA);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(g_LoadingFrames[i]->pictureWidth, 32) << FrameName(i + 1);
    // The log must not contain "not found", which confirms that every file was found.
    EXPECT_EQ(library.read("conlog.txt").find("not found"), std::string::npos) << library.read("conlog.txt");
    DevTex_Shutdown();
}
