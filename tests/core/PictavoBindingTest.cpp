/*
 * Checks the binding to the Pictavo image library, which is loaded from the program folder and
 * turns pictures into GL textures. Named pictures are read through the file system, and a missing
 * name yields an image with a placeholder texture instead of null. Raw pixel buffers keep their
 * byte order, and the texture-filtering option picks filters and mipmaps when the library is
 * bound. Binding makes the program folder the working folder, and shutting down unloads the
 * library; a missing library or entry point is fatal.
 */
#include "core/PictavoBinding.h"
#include "BuildPaths.h"

#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "engine/GLEntryPoints.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TextureReadback.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace
{
const std::string LIBRARY_PATH = std::string(QTE_PROGRAM_DIR) + "/Pictavo.so";

// RTLD_NOLOAD asks whether the library is already mapped without loading it; the extra reference
// taken on success is dropped at once.
bool LibraryLoaded()
{
    void* handle = dlopen(LIBRARY_PATH.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

GLint TextureParameter(GLuint texture, GLenum name)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}
} // namespace

TEST(PictavoBinding, NamedPictureIsReadThroughFileSystem)
{
    GLTestContext gl;
    ImageLibraryScope library;
    library.dir().write("textures/anim_loading/01.png",
                        EncodePicture(PictureFormat::Png, 6, 4, 4, std::vector<uint8_t>(96, 50)));
    // A 6×4 PNG of 96 bytes, at four bytes per pixel, comes back as an RGBA texture of the same
    // size.
    PictavoImage* image = QTE_LoadImage("textures/anim_loading/01.png", nullptr, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->textureWidth, 6);
    EXPECT_EQ(image->textureHeight, 4);
    EXPECT_EQ(image->internalFormat, GL_RGBA);
    QTE_FreeImage(image);

    // This name was never written to the library folder, yet the load still gives an image with a
    // texture.
    PictavoImage* missing = QTE_LoadImage("credits/background.png", nullptr, 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing->texture, 0u);
    QTE_FreeImage(missing);
}

TEST(PictavoBinding, WrappedRawPixelsKeepTheirOrder)
{
    GLTestContext gl;
    ImageLibraryScope library;
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Twelve bytes at 24 bits per pixel fill a 2×2 picture exactly: 2·2·3 = 12.
    PictavoImage* image = R_WrapRawImage(pixels.data(), int32_t(pixels.size()), 24, 2, 2);
    EXPECT_EQ(image->textureWidth, 2);
    EXPECT_EQ(image->textureHeight, 2);
    EXPECT_EQ(TexturePixels(image->texture), pixels);
    QTE_FreeImage(image);

    // Pixel bytes that disagree with the size give the placeholder, never a read past them.
    PictavoImage* wrong = R_WrapRawImage(pixels.data(), 6, 24, 2, 2);
    EXPECT_EQ(wrong->textureWidth, 2);
    EXPECT_NE(TexturePixels(wrong->texture), pixels);
    QTE_FreeImage(wrong);
    PictavoImage* negative = R_WrapRawImage(pixels.data(), -12, 24, 2, 2);
    EXPECT_NE(negative->texture, 0u);
    QTE_FreeImage(negative);
}

// The option is read when the library is bound: every texture then uses its modes.
TEST(PictavoBinding, TextureFilteringOptionSetsTextureModes)
{
    struct Case
    {
        bool filtering;
        GLint minFilter;
        GLint magFilter;
        GLint secondLevelWidth;
    };
    // Without filtering only level 0 exists, so level 1 reports width 0. With filtering, a 4×4
    // picture gets mipmaps and its level 1 is 2 wide.
    const Case cases[] = {{false, GL_NEAREST, GL_NEAREST, 0}, {true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 2}};
    // EditorOptions is global, so its value is restored after the cases.
    const bool saved = EditorOptions.m_bTextureFiltering;
    GLTestContext gl;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.filtering);
        EditorOptions.m_bTextureFiltering = c.filtering;
        // The scope is made inside the loop because the option is read only when the library is
        // bound.
        ImageLibraryScope library;
        const std::vector<uint8_t> pixels(4 * 4 * 3, 77);
        PictavoImage* image = R_WrapRawImage(pixels.data(), int32_t(pixels.size()), 24, 4, 4);
        EXPECT_EQ(TextureParameter(image->texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(TextureParameter(image->texture, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(TextureParameter(image->texture, GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(TextureParameter(image->texture, GL_TEXTURE_MAG_FILTER), c.magFilter);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, c.secondLevelWidth);
        QTE_FreeImage(image);
    }
    EditorOptions.m_bTextureFiltering = saved;
}

TEST(PictavoBinding, BindingMakesProgramFolderTheWorkingFolderAndShutdownUnloads)
{
    auto library = std::make_unique<ImageLibraryScope>();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(library->dir().path()));
    EXPECT_TRUE(LibraryLoaded());
    EXPECT_EQ(QTE_PictavoEntry2(1, 2, 3), 0);
    EXPECT_EQ(QTE_PictavoEntry3(4), 0);
    library.reset();
    // Destroying the scope shuts the binding down, and the library is no longer mapped.
    EXPECT_FALSE(LibraryLoaded());
}

TEST(PictavoBindingDeathTest, MissingLibraryOrEntryIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case
    {
        const char* library; // copied in as Pictavo.so; null for none
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Ошибка загрузки Pictavo.dll"},
        {"/lib/x86_64-linux-gnu/libz.so.1",
         "Точка входа в Img_Initialize не найдена в Pictavo.dll\n У вас галимый Pictavo.dll"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        AppDirectoryScope app;
        // The second case copies in, under the expected name, a real shared library that has no
        // Img_Initialize entry.
        if (c.library)
            std::filesystem::copy_file(c.library, app.dir().file("Pictavo.so"));
        const std::filesystem::path working = std::filesystem::current_path();
        EXPECT_EXIT(QTE_InitPictavo(), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
        std::filesystem::current_path(working);
        EXPECT_NE(app.read("conlog.txt").find(c.message), std::string::npos) << app.read("conlog.txt");
    }
}
