/*
 * Tests QTE_DocTexture, a reference to a qte_texture_s whose size and bound GL texture come from
 * the image published to that texture, with fallbacks until one is published, and whose use count
 * is a plain counter.
 */
#include "core/DocTexture.h"

#include "core/DevTextures.h"
#include "core/TextureImageAccess.h"
#include "engine/GLEntryPoints.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/TextureReadback.h"

#include <gtest/gtest.h>

TEST(DocTexture, SizeIs256UntilTheTextureHasAnImage)
{
    // Before any image is published the reference reports 256 by 256; after
    // QTE_PublishTextureImage the same reference reads the image's texture size.
    qte_texture_s texture{};
    QTE_DocTexture reference(&texture);
    EXPECT_EQ(reference.Width(), 256);
    EXPECT_EQ(reference.Height(), 256);

    PictavoImage image{};
    image.textureWidth = 128;
    image.textureHeight = 32;
    QTE_PublishTextureImage(&texture, &image);
    EXPECT_EQ(reference.Width(), 128);
    EXPECT_EQ(reference.Height(), 32);
}

TEST(DocTexture, BindShowsTheLoadingAnimationUntilTheTextureHasAnImage)
{
    GLTestContext gl;
    ImageLibraryScope library;
    DevTex_Init();
    qte_texture_s texture{};
    QTE_DocTexture reference(&texture);

    // With no image Bind uses frame 1 of the loading animation, which DevTex_Init creates; the GL
    // context and image library scopes must exist first.
    reference.Bind();
    EXPECT_EQ(BoundTexture(), GLint(g_LoadingFrames[1]->texture));

    PictavoImage image{};
    glGenTextures(1, &image.texture);
    QTE_PublishTextureImage(&texture, &image);
    reference.Bind();
    EXPECT_EQ(BoundTexture(), GLint(image.texture));
    glDeleteTextures(1, &image.texture);
    DevTex_Shutdown();
}

TEST(DocTexture, UseCountGoesBelowZeroWithoutEffect)
{
    qte_texture_s texture{};
    QTE_DocTexture reference(&texture);
    // AddRef and Release return the reference itself; Release does not stop at zero, and the
    // texture pointer is kept at -1.
    EXPECT_EQ(reference.AddRef(), &reference);
    EXPECT_EQ(reference.m_iUseCount, 1);
    reference.Release();
    EXPECT_EQ(reference.Release(), &reference);
    EXPECT_EQ(reference.m_iUseCount, -1);
    EXPECT_EQ(reference.m_pTexture, &texture);
}
