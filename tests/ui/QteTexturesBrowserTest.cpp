#include "ui/QteTexturesBrowser.h"

#include "engine/GLEntryPoints.h"
#include "tests/support/WindowWaits.h"

#include "brgui/HostBinding.h"
#include "core/Console.h"
#include "engine/GLContext.h"
#include "engine/GLSLProgram.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderProgram.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TestApplication.h"
#include "ui/MainWindowHostShell.h"
#include "views/GLPanel.h"
#include "views/LightPreview.h"

#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace
{
// The textures browser built over a program folder with the program's data, with the editor's shell
// installed as the plug-in loader reads it.
class TexturesBrowser : public testing::Test, public WithTestApplication
{
protected:
    TexturesBrowser()
    {
        ConInit();
        QTE_SetPluginHostShell(&shell);
    }
    ~TexturesBrowser() override
    {
        QTE_SetPluginHostShell(nullptr);
        // The shutdown chain's part.
        BrGuiShutdown();
        ConShutdown();
    }

    ImageLibraryScope app{true};
    QTE_MainWindowHostShell shell;
};

TEST_F(TexturesBrowser, ItsCreationMakesTheSharedGLResourcesInItsViewAndLeavesTheViewFree)
{
    GLuint selection = 0;
    {
        TQteTexturesBrowser browser;
        EXPECT_EQ(qteTexturesBrowser, &browser);
        EXPECT_EQ(browser.windowTitle(), "Текстуры");
        qe_gl_context_descriptor_s* view = browser.glContext();
        ASSERT_NE(view, nullptr);
        // The plug-in loader finds the view through the shell.
        EXPECT_EQ(QTE_GetPluginHostShell().TexturesBrowserView(), view);
        ASSERT_NE(g_ShaderFactory, nullptr);
        ASSERT_NE(g_SelectionNegativeProgram, nullptr);
        ASSERT_EQ(g_SelectionNegativeProgram->GetKind(), SHADER_KIND_GLSL);
        selection = static_cast<CGLSLProgram*>(g_SelectionNegativeProgram)->ProgramObject();
        EXPECT_TRUE(QTE_LSR_IsAvailable());

        // Another thread takes the view, as the initialization thread does to start the plug-ins, and
        // finds the resources there.
        bool taken = false;
        GLboolean isProgram = GL_FALSE;
        std::thread(
            [&]
            {
                taken = qe_gl_make_current(view);
                if (taken)
                    isProgram = glIsProgram(selection);
                qe_gl_release_current();
            })
            .join();
        EXPECT_TRUE(taken);
        EXPECT_EQ(isProgram, GL_TRUE);

        // Shown, its texture panel is a GL view: black without a map to show, but for the number of
        // textures drawn in its top-left corner.
        browser.show();
        ASSERT_TRUE(WaitForExposed(&browser));
        browser.HeartBeatTimer();
        const QImage shot = ScreenshotOf(&browser);
        const QRect panel = browser.pnTextures->geometry().adjusted(0, 24, 0, 0);
        int black = 0;
        for (int y = panel.top(); y <= panel.bottom(); ++y)
            for (int x = panel.left(); x <= panel.right(); ++x)
                black += shot.pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_EQ(black, panel.width() * panel.height()) << SaveScreenshot(shot, "textures_browser");
        EXPECT_NE(shot.pixel(panel.left() - 4, panel.top() + 4), qRgb(0, 0, 0))
            << SaveScreenshot(shot, "textures_browser");
    }
    // Its destruction freed the resources.
    EXPECT_EQ(qteTexturesBrowser, nullptr);
    EXPECT_EQ(g_ShaderFactory, nullptr);
    EXPECT_EQ(g_SelectionNegativeProgram, nullptr);
    EXPECT_EQ(QTE_GetPluginHostShell().TexturesBrowserView(), nullptr);
}

TEST_F(TexturesBrowser, ReleasingTheViewOnTheGUIThreadLetsAnotherThreadTakeIt)
{
    TQteTexturesBrowser browser;
    qe_gl_context_descriptor_s* view = browser.glContext();
    ASSERT_NE(view, nullptr);
    // The GUI thread took the view, as drawing in it does.
    ASSERT_TRUE(qe_gl_make_current(view));
    TQteTexturesBrowser::ReleaseView();
    bool taken = false;
    std::thread(
        [&]
        {
            taken = qe_gl_make_current(view);
            qe_gl_release_current();
        })
        .join();
    EXPECT_TRUE(taken);
}

TEST_F(TexturesBrowser, ShowForPickKeepsTheCallbackAndShowsTheWindow)
{
    TQteTexturesBrowser browser;
    qte_texture_s* picked = nullptr;
    browser.ShowForPick([&picked](qte_texture_s* texture) { picked = texture; });
    EXPECT_TRUE(browser.isVisible());
    ASSERT_TRUE(browser.pickCallback);
    qte_texture_s texture{};
    browser.pickCallback(&texture);
    EXPECT_EQ(picked, &texture);
}
} // namespace
