/*
 * Checks that the render-engine and game-simulation records pass each method through to the
 * recording plug-in's slots. It also checks which EGL context is current while a slot runs and
 * after it returns. The fixture makes three contexts of one share group and a WindowsShell that
 * names the textures browser's view. RecordingPlugins records every slot call together with the
 * context current inside it. Game and world slots are expected in the shared context, drawing
 * slots in whatever the caller had current, and SetSky in the browser view.
 */
#include "plugin_host/RePlugin.h"

#include "plugins/plugin_api/EntityRenderRecord.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/GLTestContext.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// The shared context (the first context of the process; the fixture's own when it is the first), a
// frame's context and the textures browser's view, all of one share group and all different.
class RePluginContexts : public testing::Test
{
protected:
    // This runs after `first` is built. The shared context is made current and read back before
    // frame and browserView exist, and frame is then left current, as a drawing caller would have
    // it.
    RePluginContexts()
    {
        EXPECT_TRUE(qe_gl_make_shared_current());
        shared = eglGetCurrentContext();
        frame = std::make_unique<GLTestContext>();
        browserView = std::make_unique<GLTestContext>();
        windows.texturesBrowserView = browserView->descriptor();
        frame->makeCurrent();
    }

    QTE_RePlugin& re() { return *plugins.render; }

    // Declared first, so it exists before the constructor body asks for the shared context.
    GLTestContext first;
    EGLContext shared = EGL_NO_CONTEXT;
    std::unique_ptr<GLTestContext> frame;
    std::unique_ptr<GLTestContext> browserView;
    // Declared before plugins, so the shell is set before the plug-in records are made and is
    // unset only after they are destroyed.
    WindowsShell windows;
    RecordingPlugins plugins;
};

TEST_F(RePluginContexts, EachMethodCallsItsSlotWithItsArgumentsAndAnswersItsResult)
{
    EXPECT_EQ(re().LoadModel("models", "barney.mdl"), 7);
    // A null directory reaches the slot, where it is recorded as "(null)", and a missing model
    // answers -1.
    EXPECT_EQ(re().LoadModel(nullptr, "missing.mdl"), -1);
    qte_entity_render_s entity{};
    entity.modelIndex = 3;
    EXPECT_EQ(re().DrawEntity(&entity), 11);
    re_sky_s* skies = nullptr;
    ASSERT_EQ(re().GetSkyList(&skies), 2);
    EXPECT_STREQ(skies[1].name, "night");
    re().SetSky(1);
    re().DrawSky();
    EXPECT_EQ(re().GetTextureFlags("sky_blue"), QTE_TEXTURE_FLAG_SKY);
    EXPECT_EQ(re().GetTextureFlags("aaatrigger"), QTE_TEXTURE_FLAG_TRIGGER);
    const qte_re_game_s game = {"Half-Life", "/games/hl", "valve", nullptr};
    re().SetGame(&game);
    re().BeginFrame();
    char* names = nullptr;
    ASSERT_EQ(re().ListFiles(&names, "*.wav"), 3);
    // The names come as one block of fixed-size slots, so the third name starts at 2 *
    // RE_LIST_NAME_SIZE.
    EXPECT_STREQ(names + 2 * RE_LIST_NAME_SIZE, "file2");
    // FreeList is recorded with the block's first name, file0.
    re().FreeList(names);
    ASSERT_EQ(re().ListModels(&names), 2);
    re().FreeList(names);
    re_sequence_s* sequences = nullptr;
    int32_t sequenceCount = 0;
    re().GetSequences(7, &sequences, &sequenceCount);
    ASSERT_EQ(sequenceCount, 1);
    EXPECT_STREQ(sequences[0].name, "idle");
    ReWorldHandle world = re().LoadWorld("maps/c1a0.bsp");
    EXPECT_NE(world, nullptr);
    // Only the .bsp name gives a world; the other extension answers null.
    EXPECT_EQ(re().LoadWorld("maps/c1a0.tqm"), nullptr);
    re().DrawWorld(world);
    re().FreeWorld(world);
    int32_t size = 0;
    const void* bytes = re().LoadFile("sound/a.wav", &size);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(memcmp(bytes, "RIFF", 4), 0);

    // Every call in order, with its arguments joined by '|'; GetSkyList and the other slots
    // without arguments record an empty text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"LoadModel", "models|barney.mdl"},
        {"LoadModel", "(null)|missing.mdl"},
        {"DrawEntity", "3"},
        {"GetSkyList", ""},
        {"SetSky", "1"},
        {"DrawSky", ""},
        {"GetTextureFlags", "sky_blue"},
        {"GetTextureFlags", "aaatrigger"},
        {"SetGame", "Half-Life|/games/hl|valve|(nil)"},
        {"BeginFrame", ""},
        {"ListFiles", "*.wav"},
        {"FreeList", "file0"},
        {"ListModels", ""},
        {"FreeList", "file0"},
        {"GetSequences", "7"},
        {"LoadWorld", "maps/c1a0.bsp"},
        {"LoadWorld", "maps/c1a0.tqm"},
        {"DrawWorld", "world"},
        {"FreeWorld", "world"},
        {"LoadFile", "sound/a.wav"},
    };
    std::vector<std::pair<std::string, std::string>> recorded;
    for (const RecordedCall& call : plugins.Calls())
        recorded.emplace_back(call.slot, call.arguments);
    EXPECT_EQ(recorded, expected);
}

// Whatever the caller had current (another context, or none), the game and world slots run in the
// shared context, which stays current afterwards.
TEST_F(RePluginContexts, GameAndWorldSlotsRunInTheSharedContext)
{
    ASSERT_NE(shared, frame->descriptor()->context);
    // Both starting states are tried: a frame's context current, then no context at all.
    for (bool noneCurrent : {false, true})
    {
        SCOPED_TRACE(noneCurrent ? "no context current" : "a frame's context current");
        // Forget clears the previous iteration's calls, so the slot list below covers this
        // iteration only.
        plugins.Forget();
        const auto callFrom = [&](auto call)
        {
            // The starting state is set again before every call, because each call leaves the
            // shared context current.
            if (noneCurrent)
                qe_gl_release_current();
            else
                frame->makeCurrent();
            call();
            EXPECT_EQ(eglGetCurrentContext(), shared);
        };
        const qte_re_game_s game = {"Half-Life", "/games/hl", "valve", nullptr};
        callFrom([&] { re().LoadModel(nullptr, "barney.mdl"); });
        callFrom([&] { re().SetGame(&game); });
        ReWorldHandle world = nullptr;
        callFrom([&] { world = re().LoadWorld("maps/c1a0.bsp"); });
        callFrom([&] { re().FreeWorld(world); });

        EXPECT_EQ(plugins.Slots(),
                  (std::vector<std::string>{"LoadModel", "SetGame", "LoadWorld", "FreeWorld"}));
        // The shared context was current inside each slot too, not only afterwards.
        for (const RecordedCall& call : plugins.Calls())
            EXPECT_EQ(call.context, shared) << call.slot;
    }
}

TEST_F(RePluginContexts, DrawingSlotsKeepTheFramesContext)
{
    qte_entity_render_s entity{};
    re().DrawSky();
    re().DrawEntity(&entity);
    re().BeginFrame();
    // A null world handle is passed straight through to the slot.
    re().DrawWorld(nullptr);
    for (const RecordedCall& call : plugins.Calls())
        EXPECT_EQ(call.context, frame->descriptor()->context) << call.slot;
    // No switch happened on the way out either.
    EXPECT_EQ(eglGetCurrentContext(), frame->descriptor()->context);
}

TEST_F(RePluginContexts, SetSkyRunsInTheTexturesBrowserViewAndLeavesItCurrent)
{
    // SetSky switches to the browser view and leaves it current instead of restoring the frame's
    // context.
    re().SetSky(0);
    ASSERT_EQ(plugins.CallsOf("SetSky").size(), 1u);
    EXPECT_EQ(plugins.CallsOf("SetSky")[0].context, browserView->descriptor()->context);
    EXPECT_EQ(eglGetCurrentContext(), browserView->descriptor()->context);
}

// While the program closes, or before its main window exists, worlds are not given back.
TEST_F(RePluginContexts, FreeWorldIsSkippedWithoutAnOpenMainWindow)
{
    // With the main window closed, FreeWorld must not reach the plug-in, while LoadWorld still
    // does.
    windows.mainWindowOpen = false;
    re().FreeWorld(re().LoadWorld("maps/c1a0.bsp"));
    EXPECT_EQ(plugins.Slots(), std::vector<std::string>{"LoadWorld"});
}

TEST(GameSimPlugin, ViewportHooksCallTheirSlots)
{
    // Only the game-simulation record is used here; no fixture contexts are made.
    RecordingPlugins plugins;
    plugins.simulation->OnViewportDraw();
    plugins.simulation->OnViewportOverlay();
    EXPECT_EQ(plugins.Slots(), (std::vector<std::string>{"OnViewportDraw", "OnViewportOverlay"}));
}
} // namespace
