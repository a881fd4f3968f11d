/*
 * Times the texture browser over one category of 10,000 textures, both when a filter changes the
 * layout and when one frame is drawn into a 630 x 500 GL panel. For its whole lifetime,
 * LargeCatalogue builds the textures and installs its document and plug-in services as the active
 * ones. The frame benchmark also gives every texture the same 64 x 64 GL picture, builds the
 * global browser and paints it from the panel's callback. Teardown runs in reverse, and each image
 * is unpublished before its GL texture is deleted.
 */
#include "bench/support/OffscreenApplication.h"
#include "brgui/HostBinding.h"
#include "core/ActiveDocument.h"
#include "core/TextureImageAccess.h"
#include "document/Document.h"
#include "document/PluginServices.h"
#include "engine/GLContext.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/ImageLibraryScope.h"
#include "ui/TexturesBrowserGUI.h"
#include "views/GLPanel.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr int TEXTURES = 10000;

// One category of 10,000 textures, every tenth named "wall...", the rest "floor...", shown for an active
// document.
struct LargeCatalogue
{
    qte_textures_category_s category{};
    // The category keeps pointers into this vector, so it must not grow after construction.
    std::vector<qte_texture_s> textures = std::vector<qte_texture_s>(TEXTURES);
    QTE_Document document;
    QTE_PluginServices services{};

    LargeCatalogue()
    {
        for (int i = 0; i < TEXTURES; ++i)
        {
            // Only multiples of ten are walls: 1,000 names like wall_00000 and 9,000 like
            // floor_00001.
            snprintf(textures[i].name, sizeof(textures[i].name), i % 10 == 0 ? "wall_%05d" : "floor_%05d", i);
            textures[i].category = &category;
            category.textures.push_back(&textures[i]);
        }
        category.textureCount = TEXTURES;
        // Any plug-in: the browser walks the category it is given.
        document.m_pTexturePlugin = reinterpret_cast<QTE_BasicPlugin*>(this);
        QTE_SetPluginServices(&services);
        Active() = &document;
        // The lambda has no capture, so it reaches the document through the static in Active().
        QTE_SetActiveDocumentQuery([] { return Active(); });
    }
    ~LargeCatalogue()
    {
        // Clears the global hooks so nothing points at this object once it is gone.
        QTE_SetActiveDocumentQuery(nullptr);
        QTE_SetPluginServices(nullptr);
        Active() = nullptr;
    }
    // This one static means only one LargeCatalogue can be active at a time.
    static QTE_Document*& Active()
    {
        static QTE_Document* active = nullptr;
        return active;
    }
};

// The filter changed and the entries laid out again, over 10,000 entries.
void BM_TextureBrowserSetFilter(benchmark::State& state)
{
    LargeCatalogue catalogue;
    QTE_TextureBrowserGUI gui;
    gui.SetPanelSize(Vector(630.0f, 500.0f, 0.0f));
    gui.ShowCategory(&catalogue.category);
    bool wall = false;
    for (auto _ : state)
    {
        // Alternating the filter means no pass asks for the filter already set.
        wall = !wall;
        gui.SetFilter(wall ? "WALL" : "floor");
        // Reading the layout's extent keeps the filter's work observable.
        benchmark::DoNotOptimize(gui.extents[1]);
    }
}
BENCHMARK(BM_TextureBrowserSetFilter)->Unit(benchmark::kMillisecond);

// One frame of the grid panel, 630 x 500, over 10,000 loaded entries of which about 20 are visible.
void BM_TextureBrowserFrame(benchmark::State& state)
{
    EnsureOffscreenApplication();
    ImageLibraryScope library(true);
    LargeCatalogue catalogue;
    TGLPanel panel;
    panel.resize(630, 500);
    // Without a GL context there is nothing to draw.
    if (!panel.makeCurrent())
    {
        state.SkipWithError("no GL context");
        return;
    }
    BrGuiInit();
    // Every texture shows one 64 x 64 picture.
    PictavoImage image{};
    // One texture is uploaded once and shared by all 10,000 entries.
    glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    const std::vector<uint32_t> pixels(64 * 64, 0xFF8040C0u);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minification filter wants mipmaps, and with only level 0 uploaded the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    image.textureWidth = image.pictureWidth = 64;
    image.textureHeight = image.pictureHeight = 64;
    for (qte_texture_s& texture : catalogue.textures)
    {
        QTE_ClaimTexture(&texture);
        QTE_PublishTextureImage(&texture, &image);
    }
    // The global browser is built only after every texture has its image.
    QTE_CreateTextureBrowserGUI();
    g_TextureBrowserGUI->SetPanelSize(Vector(630.0f, 500.0f, 0.0f));
    g_TextureBrowserGUI->ShowCategory(&catalogue.category);
    panel.setPaintCallback(
        []
        {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            g_TextureBrowserGUI->Render();
        });
    qe_gl_context_descriptor_s* context = panel.descriptor();
    for (auto _ : state)
    {
        // glFinish waits for the GPU, so each pass includes the drawing itself.
        qe_gl_render_frame(context);
        glFinish();
    }
    // The browser goes first, then each image is unpublished, before the GL texture and the image
    // on this stack are released.
    QTE_DestroyTextureBrowserGUI();
    for (qte_texture_s& texture : catalogue.textures)
        QTE_PublishTextureImage(&texture, nullptr);
    glDeleteTextures(1, &image.texture);
    BrGuiShutdown();
}
BENCHMARK(BM_TextureBrowserFrame)->Unit(benchmark::kMillisecond);
} // namespace
