/*
 * Checks the host slots a plug-in calls to read render state: the document's texture categories,
 * the camera, the view times, the render mode, the world handle, and texture and image loading.
 * The fixture sets default options and builds a fresh document, a PlainViewport and a
 * ScriptedShell. The shell gets different values for each source, so every answer can be traced to
 * where it came from. ActiveDocumentScope makes the document the active one. Each test then sets
 * m_pCurrentViewport or shell.modelBrowserVisible to choose which source the slots read.
 */
#include "plugin_host/RenderHostSlots.h"

#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/Frustum.h"
#include "core/PictavoBinding.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/plugin_host/HostFixture.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ValueScope.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// A viewport stub that owns its frustum and always reports textured rendering.
struct PlainViewport : QTE_DocumentViewport
{
    QTE_Frustum frustum;
    QTE_Frustum& ViewFrustum() override { return frustum; }
    int RenderType() const override { return RENDER_TEXTURED; }
};

class RenderHostSlots : public testing::Test
{
protected:
    RenderHostSlots()
    {
        QTE_SetDefaultOptions();
        document = std::make_unique<QTE_Document>();
        // Fills viewVectors with 1, 2, …, 12, which is twelve floats or 48 bytes, so
        // camera->origin.x reads 1 and camera->right.z reads 12.
        for (int i = 0; i < 12; ++i)
            shell.viewVectors[i] = static_cast<float>(i + 1);
        // These times (0.02, 7.5) differ from the model browser's state (0.5, 1.5), so the
        // view-state tests can tell which source answered.
        shell.viewportTimes[0] = 0.02f;
        shell.viewportTimes[1] = 7.5f;
        shell.modelBrowserCamera.origin = Vector(9, 9, 9);
        shell.modelBrowserState[0] = 0.5f;
        shell.modelBrowserState[1] = 1.5f;
    }

    std::unique_ptr<QTE_Document> document;
    PlainViewport viewport;
    ScriptedShell shell;
};
} // namespace

TEST_F(RenderHostSlots, DocumentCategoriesAreListedOnceInRegistryOrder)
{
    // Textures 0 and 2 use second, texture 1 uses first, and texture 3 has none, so the expected
    // list is second, first: first-appearance order with the duplicate dropped.
    qte_textures_category_s first{}, second{};
    qte_texture_s textures[4] = {};
    textures[0].category = &second;
    textures[1].category = &first;
    textures[2].category = &second;
    // A texture of no category contributes nothing.
    for (qte_texture_s& texture : textures)
        document->m_Textures.push_back(new QTE_DocTexture(&texture));

    MiniVector<qte_textures_category_s*>* list = QTE_pApi_GetDocumentWads(document.get());
    ASSERT_EQ(list->count, 2u);
    EXPECT_EQ((*list)[0], &second);
    EXPECT_EQ((*list)[1], &first);
    // Asked again, the list is rebuilt, not extended.
    EXPECT_EQ(QTE_pApi_GetDocumentWads(document.get())->count, 2u);

    // Even without a document the slot returns a list rather than null: it is empty, with capacity
    // 1.
    MiniVector<qte_textures_category_s*>* none = QTE_pApi_GetDocumentWads(nullptr);
    EXPECT_EQ(none->count, 0u);
    EXPECT_EQ(none->capacity, 1u);
}

TEST_F(RenderHostSlots, CameraIsTheActiveViewportsFirstFortyEightBytes)
{
    // With no active document there is no camera.
    EXPECT_EQ(QTE_pApi_GetCamera(), nullptr);
    ActiveDocumentScope active(document.get());
    // A document without an active viewport answers nothing.
    EXPECT_EQ(QTE_pApi_GetCamera(), nullptr);

    document->m_pCurrentViewport = &viewport;
    const re_camera_s* camera = QTE_pApi_GetCamera();
    ASSERT_NE(camera, nullptr);
    // The camera's bytes equal the first sizeof(re_camera_s) bytes of the shell's view vectors.
    EXPECT_EQ(memcmp(camera, shell.viewVectors, sizeof(re_camera_s)), 0);
    // A copy: the viewport moving later does not move the answer.
    shell.viewVectors[0] = 100;
    EXPECT_EQ(camera->origin.x, 1.0f);
    EXPECT_EQ(camera->right.z, 12.0f);

    // A visible model browser takes precedence over the active viewport: the slot returns the
    // address of the browser's own camera.
    shell.modelBrowserVisible = true;
    EXPECT_EQ(QTE_pApi_GetCamera(), &shell.modelBrowserCamera);
}

TEST_F(RenderHostSlots, ModelBrowserWithoutDocumentGivesNoCameraButItsViewState)
{
    // No document is active here, so there is no camera, yet the view times still come from
    // modelBrowserState.
    shell.modelBrowserVisible = true;
    EXPECT_EQ(QTE_pApi_GetCamera(), nullptr);
    float frameTime = -1, time = -1;
    QTE_pApi_GetViewState(&frameTime, &time);
    EXPECT_EQ(frameTime, 0.5f);
    EXPECT_EQ(time, 1.5f);
}

TEST_F(RenderHostSlots, ViewStateIsTheActiveViewportsTimesOrNothing)
{
    // The -1 sentinels show that, with neither a document nor the browser, the slot leaves both
    // outputs untouched.
    float frameTime = -1, time = -1;
    QTE_pApi_GetViewState(&frameTime, &time);
    EXPECT_EQ(frameTime, -1.0f);
    EXPECT_EQ(time, -1.0f);

    ActiveDocumentScope active(document.get());
    document->m_pCurrentViewport = &viewport;
    QTE_pApi_GetViewState(&frameTime, &time);
    EXPECT_EQ(frameTime, 0.02f);
    EXPECT_EQ(time, 7.5f);
}

TEST_F(RenderHostSlots, RenderModeIsOneBetweenFrames)
{
    EXPECT_EQ(QTE_pApi_GetRenderMode(), 1);
    // g_iCurrentRenderType is global, so it is set back to 1 afterwards to leave later tests in
    // the between-frames state.
    g_iCurrentRenderType = 5;
    EXPECT_EQ(QTE_pApi_GetRenderMode(), 5);
    g_iCurrentRenderType = 1;
}

TEST_F(RenderHostSlots, WorldIsTheActiveDocumentsHandle)
{
    EXPECT_EQ(QTE_pApi_GetWorld(), nullptr);
    ActiveDocumentScope active(document.get());
    EXPECT_EQ(QTE_pApi_GetWorld(), nullptr);
    int world = 0;
    // m_hWorld is an integer handle; the slot returns it as a pointer, and 0 reads back as
    // nullptr.
    document->m_hWorld = reinterpret_cast<uintptr_t>(&world);
    EXPECT_EQ(QTE_pApi_GetWorld(), &world);
    document->m_hWorld = 0;
}

TEST(RenderHostTexture, WithoutDocumentLoadsFromItsOwnPathThroughTheImageLibrary)
{
    ImageLibraryScope lib;
    GLTestContext gl;
    // A 4×2 picture with 4 channels, all 255, which is 32 bytes.
    const std::vector<uint8_t> pixels(4 * 2 * 4, 255);
    lib.dir().write("sky/up.png", EncodePicture(PictureFormat::Png, 4, 2, 4, pixels));
    qte_texture_s texture{};
    strcpy(texture.path, "sky/up.png");
    // The texture starts with the sky flag; after loading, flags equal OWN_PATH alone, so the load
    // replaces the word rather than adding to it.
    texture.flags = QTE_TEXTURE_FLAG_SKY;

    QTE_pApi_LoadTexture(&texture);
    EXPECT_EQ(texture.flags, QTE_TEXTURE_FLAG_OWN_PATH);
    EXPECT_EQ(texture.loadState, QTE_TEXTURE_LOADED);
    ASSERT_NE(texture.image, nullptr);
    EXPECT_EQ(texture.image->pictureWidth, 4);
    EXPECT_EQ(texture.image->pictureHeight, 2);
    EXPECT_NE(texture.image->texture, 0u);
    QTE_FreeImage(texture.image);
}

TEST(RenderHostImage, TheMissingTexturePlaceholderIsTheHostsPictureNeverAFileOfItsName)
{
    ImageLibraryScope lib;
    GLTestContext gl;
    ConsoleLines console;
    const std::vector<uint8_t> pixels(8 * 4 * 4, 128);
    lib.dir().write("checkers.png", EncodePicture(PictureFormat::Png, 8, 4, 4, pixels));
    qte_texture_s emo{};
    strcpy(emo.name, "EMO");
    strcpy(emo.path, "checkers.png");
    // Points g_EmoTexture at a local record whose path names checkers.png, an 8×4 picture.
    ValueScope<qte_texture_s*> missing(g_EmoTexture, &emo);

    // Each case spelling of the placeholder's name returns the 8×4 picture from the record's path,
    // and the console never reports a missing file.
    for (const char* name : {"Emo", "EMO", "emo"})
    {
        SCOPED_TRACE(name);
        PictavoImage* image = QTE_pApi_LoadImage(name, nullptr, 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pictureWidth, 8);
        EXPECT_EQ(image->pictureHeight, 4);
        QTE_FreeImage(image);
    }
    EXPECT_FALSE(console.Contains("not found"));
    // Any other name is a file of the image library's.
    if (PictavoImage* other = QTE_pApi_LoadImage("Emo.png", nullptr, 0))
        QTE_FreeImage(other);
    EXPECT_TRUE(console.Contains("Emo.png not found"));

    // With no placeholder record, the placeholder name yields no image.
    ValueScope<qte_texture_s*> none(g_EmoTexture, nullptr);
    EXPECT_EQ(QTE_pApi_LoadImage("Emo", nullptr, 0), nullptr);
}
