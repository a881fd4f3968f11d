// The light preview in viewports on offscreen panels: the framebuffer objects each viewport keeps in its
// panel's context, and a lit room through the 3D view's whole frame, read back as a user sees it.
#include "engine/GLEntryPoints.h"

#include "core/Console.h"
#include "core/EditorOptions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Game.h"
#include "tests/support/LightPreviewScope.h"
#include "tests/support/LitRoom.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ScriptedCursor.h"
#include "views/DocumentWindow.h"
#include "views/FBOBuffers.h"
#include "views/GLPanel.h"
#include "views/LightPreview.h"
#include "views/Viewport.h"
#include "views/ViewportHostShell.h"
#include "views/ViewportViewServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

TEST(LightedViewFramebuffers, AViewportMakesThemInItsPanelsContextAndDeletesThemThere)
{
    LightPreviewScope preview;
    const MiniVector<QTE_FBOBuffers*>& pool = QTE_LSR_GetState().pool;
    ASSERT_EQ(pool.count, 8u);
    TGLPanel panel;
    panel.resize(64, 64);
    std::vector<GLuint> names;
    {
        QTE_Viewport viewport(&panel);
        ASSERT_EQ(viewport.m_Framebuffers.count, pool.count);
        ASSERT_TRUE(panel.makeCurrent());
        for (uint32_t i = 0; i < pool.count; ++i)
        {
            const qte_cross_context_fbo_s& entry = viewport.m_Framebuffers[i];
            EXPECT_EQ(entry.buffers, pool[i]) << i;
            glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
            GLint colour = 0, depth = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &colour);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depth);
            EXPECT_EQ(static_cast<GLuint>(colour), pool[i]->m_uFirstTexture) << i;
            EXPECT_EQ(static_cast<GLuint>(depth), pool[i]->m_uSecondTexture) << i;
            names.push_back(entry.framebuffer);
        }
        qe_gl_bind_default_framebuffer();
        // The viewport goes while another context is current; it deletes them in its panel's.
        ASSERT_TRUE(preview.shaders.gl.makeCurrent());
    }
    ASSERT_TRUE(panel.makeCurrent());
    for (GLuint name : names)
        EXPECT_EQ(glIsFramebuffer(name), GL_FALSE) << name;
}

namespace
{
constexpr int SIZE = 128;
// The ambient level 0.1 in a byte.
constexpr int AMBIENT_BYTE = 26;

// A document window over the lit room with the preview started before the window was made, the views'
// services installed and the 3D viewport lighted, looking straight down from 240 units above the floor
// on a square panel. The 3D grid is off: it lies in the floor's plane.
class LitRoomWindow : public testing::Test
{
protected:
    LitRoomWindow()
    {
        EditorOptions.GridOptions.m_bShowIn3D = false;
        QTE_SetViewServices(&viewServices);
        QTE_SetPluginHostShell(&hostShell);
        window.m_pGame = &game;
        window.m_bActiveChild = true;
        window.m_pPanels[0]->setGeometry(0, 0, SIZE, SIZE);
        view.Resize(SIZE, SIZE);
        view.m_iRenderType = QTE_DocumentViewport::RENDER_LIGHTED;
        view.m_Camera.SetPosition(Vector(0, 0, 240));
        view.m_Camera.SetAngles(Vector(0, 0, 0));
        window.m_pDocument->m_pGameConfig = &fixture.config;
        window.m_pDocument->NewMap();
        room.emplace(fixture, window.m_pDocument.get());
    }
    ~LitRoomWindow() override
    {
        room.reset();
        QTE_SetPluginHostShell(nullptr);
        QTE_SetViewServices(nullptr);
    }

    // The panel's image after a frame of the 3D viewport, also written to a PNG of this process.
    QImage Frame(const char* name)
    {
        view.Redraw();
        QImage image = window.m_pPanels[0]->grab().toImage();
        path = QDir::temp().filePath(QString("qte_%1_%2.png").arg(name).arg(getpid())).toStdString();
        image.save(QString::fromStdString(path));
        return image;
    }
    // The pixel where the frame shows the world point.
    QRgb At(const QImage& image, const Vector& world) const
    {
        int x = 0, y = 0;
        WindowPixel(view.m_Camera.m_Frustum.m_ClipMatrix, SIZE, SIZE, world, x, y);
        return image.pixel(x, SIZE - 1 - y);
    }
    int RedAt(const QImage& image, const Vector& world) const { return qRed(At(image, world)); }

    MapDocumentFixture fixture;
    LightPreviewScope preview;
    ScriptedCursor cursor;
    QTE_Game game{&fixture.config};
    QTE_ViewportViewServices viewServices;
    QTE_ViewportHostShell hostShell;
    TQteDocumentWindow window;
    QTE_Viewport& view = *window.m_pViewports[0];
    std::optional<LitRoom> room;
    // The last frame's PNG, named in failure messages.
    std::string path;
};
} // namespace

TEST_F(LitRoomWindow, FloorIsBrightNearTheLightAndAmbientInThePillarsShadowAndBeyondItsReach)
{
    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
        EXPECT_EQ(window.m_pViewports[i]->m_Framebuffers.count, QTE_LSR_GetState().pool.count) << i;

    const QImage lit = Frame("lit_room");
    EXPECT_GT(RedAt(lit, LitRoom::UNDER_LIGHT), 150) << path;
    const QRgb under = At(lit, LitRoom::UNDER_LIGHT);
    EXPECT_EQ(qRed(under), qBlue(under)) << path;
    EXPECT_NEAR(RedAt(lit, LitRoom::IN_SHADOW), AMBIENT_BYTE, 1) << path;
    // Beside the shadow, as far from the light, the floor is lit.
    EXPECT_GT(RedAt(lit, Vector(-40, 60, 0)), AMBIENT_BYTE + 6) << path;
    EXPECT_NEAR(RedAt(lit, Vector(-250, -250, 0)), AMBIENT_BYTE, 1) << path;
    // Everything collected was drawn and let go.
    const QTE_LSRState& state = QTE_LSR_GetState();
    EXPECT_EQ(state.lights.count, 0u);
    EXPECT_EQ(QTE_LSR_Pass, QTE_ViewServices::LIGHT_PASS_OUTSIDE);

    // Frozen maps are used again: with the pillar gone its shadow stays where the old maps have it.
    ConExecuteLine("r_shadow_map_update 0");
    room->pillar->m_bVisible = false;
    const QImage frozen = Frame("lit_room_frozen");
    EXPECT_NEAR(RedAt(frozen, LitRoom::IN_SHADOW), AMBIENT_BYTE, 1) << path;
    EXPECT_GT(RedAt(frozen, LitRoom::UNDER_LIGHT), 150) << path;

    ConExecuteLine("r_shadow_map_update 1");
    const QImage updated = Frame("lit_room_updated");
    EXPECT_GT(RedAt(updated, LitRoom::IN_SHADOW), AMBIENT_BYTE + 6) << path;
}
