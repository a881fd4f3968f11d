/*
 * Checks the host's plug-in function table and a real plug-in library calling back through it. The
 * table is filled, then a test plug-in loaded with dlopen calls it to print formatted text, read
 * files, register console variables and commands, and draw text. HostCallerPlugin opens the
 * library, fills g_PluginApi and hands it to the plug-in's Plugin_Init; the tests then reach the
 * plug-in's Caller_ exports through Get. Each test sets up the host state its call needs (program
 * folder, file system, console, GL context and font) before constructing the plug-in.
 */
#include "plugin_host/PluginApiTable.h"
#include "BuildPaths.h"

#include "brgui/HostBinding.h"
#include "core/Console.h"
#include "core/FileSystem.h"
#include "engine/GLEntryPoints.h"
#include "plugins/plugin_api/ConsoleRecords.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/XfntBuilder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{
// The test plug-in, loaded as the editor loads plug-ins and handed the filled table.
class HostCallerPlugin
{
public:
    // RTLD_NOW resolves every import when the library opens, so an unresolved symbol fails here,
    // and the tests report it through dlerror; RTLD_LOCAL keeps the plug-in's symbols out of later
    // lookups.
    HostCallerPlugin() : m_handle(dlopen(HOST_CALLER_PLUGIN, RTLD_NOW | RTLD_LOCAL))
    {
        // The table is filled before Plugin_Init, so the plug-in receives set slots; it is filled
        // even when dlopen failed.
        QTE_FillPluginApi();
        if (m_handle)
            Get<void(const PluginApi*)>("Plugin_Init")(&g_PluginApi);
    }
    ~HostCallerPlugin()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    // Copying is deleted because two copies would dlclose the same handle.
    HostCallerPlugin(const HostCallerPlugin&) = delete;
    HostCallerPlugin& operator=(const HostCallerPlugin&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    // The caller must give the export's exact signature; nothing checks the type against the
    // symbol.
    template <typename F> F* Get(const char* name) const
    {
        return reinterpret_cast<F*>(dlsym(m_handle, name));
    }

private:
    void* m_handle;
};
} // namespace

TEST(PluginApiTable, EverySlotButTheUnusedOneIsSetAndTheViewsLieInTheTable)
{
    QTE_FillPluginApi();
    using Slot = void (*)();
    Slot slots[PLUGIN_API_SLOT_COUNT];
    // This reads the table as PLUGIN_API_SLOT_COUNT plain function pointers laid out back to back.
    memcpy(slots, &g_PluginApi, sizeof(slots));
    for (size_t i = 0; i < PLUGIN_API_SLOT_COUNT; ++i)
        EXPECT_EQ(slots[i] == nullptr, i == 24) << "slot " << i;

    const auto* table = reinterpret_cast<const char*>(&g_PluginApi);
    // A plug-in given &g_PluginApi.reHost receives a view that begins at RE_HOST_FIRST_SLOT of the
    // same table, and gsHost begins at GS_HOST_FIRST_SLOT.
    EXPECT_EQ(reinterpret_cast<const char*>(&g_PluginApi.reHost), table + RE_HOST_FIRST_SLOT * sizeof(Slot));
    EXPECT_EQ(reinterpret_cast<const char*>(&g_PluginApi.reHost.gsHost),
              table + GS_HOST_FIRST_SLOT * sizeof(Slot));
}

TEST(PluginApiTable, PluginPrintsFormattedTextsAndFloatsIntact)
{
    AppDirectoryScope app;
    ConsoleLines console;
    HostCallerPlugin plugin;
    ASSERT_TRUE(plugin.loaded()) << dlerror();

    // The expected lines show that each double reaches the formatter intact through both paths,
    // and that the two paths use different precisions.
    plugin.Get<void(const char*, double)>("Caller_Print")("значение", 3.25);
    plugin.Get<void(const GsHostInterface*, const char*, double)>("Caller_GsPrint")(
        &g_PluginApi.reHost.gsHost, "gs", -1.5);
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], "значение 3.250000");
    EXPECT_EQ(console.lines[1], "gs -1.50");
}

TEST(PluginApiTable, PluginReadsFileBytesWithTrailingZero)
{
    AppDirectoryScope app;
    app.dir().write("zzzeditor.pak", PakBuilder().build());
    // The palette holds an embedded zero, so its length must come from the returned size and not
    // from strlen.
    app.dir().write("gfx/palette.lmp", std::string("a\0b", 3));
    QTE_FS_Init();
    HostCallerPlugin plugin;
    ASSERT_TRUE(plugin.loaded()) << dlerror();

    int32_t size = -1;
    char* bytes = plugin.Get<char*(const char*, int32_t*)>("Caller_ReadFile")("gfx/palette.lmp", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 3);
    // The size counts the three file bytes, and the buffer carries one more zero byte after them.
    EXPECT_EQ(std::string(bytes, 4), std::string("a\0b\0", 4));
    plugin.Get<void(void*)>("Caller_FreeFile")(bytes);

    size = -1;
    EXPECT_EQ(plugin.Get<char*(const char*, int32_t*)>("Caller_ReadFile")("gfx/missing.lmp", &size), nullptr);
    // A missing file returns null and overwrites the -1 sentinel with 0.
    EXPECT_EQ(size, 0);
    QTE_FS_Shutdown();
}

TEST(PluginApiTable, PluginVariablesAndCommandsReachTheConsole)
{
    AppDirectoryScope app;
    // The inner block unloads the plug-in before ConShutdown runs.
    ConInit();
    {
        HostCallerPlugin plugin;
        ASSERT_TRUE(plugin.loaded()) << dlerror();

        cvar_s* var = plugin.Get<cvar_s*(const char*, const char*)>("Caller_RegisterCvar")("tp_gamma", "1.5");
        ASSERT_NE(var, nullptr);
        EXPECT_FLOAT_EQ(var->fvalue, 1.5f);
        // Executing the variable's name with a value updates the record the plug-in holds.
        ConExecuteLine("tp_gamma 2.25");
        EXPECT_STREQ(var->svalue, "2.25");

        con_cmd_s* command = plugin.Get<con_cmd_s*(const char*)>("Caller_RegisterCommand")("tp_reload");
        ASSERT_NE(command, nullptr);
        ConExecuteLine("tp_reload");
        ConExecuteLine("tp_reload");
        EXPECT_EQ(plugin.Get<int()>("Caller_CommandRuns")(), 2);
    }
    ConShutdown();
}

TEST(PluginApiTable, PluginDrawsFormattedTextThroughTheRenderView)
{
    constexpr int WIDTH = 32;
    constexpr int HEIGHT = 16;
    ImageLibraryScope lib;
    GLTestContext gl{WIDTH, HEIGHT};
    qe_gl_setup_2d(gl.descriptor());
    // 'A' over [2, 10) moving the pen 10, '1' over [1, 4) of its cell; both 10 pixels high.
    lib.dir().write("GLFont.xft", XfntBuilder().glyph('A', 2, 8, 10, 8).glyph('1', 1, 3, 10, 4).build());
    BrGuiInit();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    HostCallerPlugin plugin;
    ASSERT_TRUE(plugin.loaded()) << dlerror();

    plugin.Get<void(const ReHostInterface*, int32_t, int32_t, int32_t)>("Caller_DrawText")(
        &g_PluginApi.reHost, 0, 0, 1);
    // gl.pixel counts rows from the bottom, so the row is flipped to count from the top.
    const auto at = [&](int x, int row) { return gl.pixel(x, HEIGHT - 1 - row); };
    constexpr Rgba BLACK = {0, 0, 0, 255};
    // The probes fit 'A' drawn from x 0 and '1' after it: 'A' lights [2, 10), the pen moves to 10,
    // and '1' lights [11, 14); x 1 and x 15 lie outside both.
    EXPECT_EQ(at(1, 5), BLACK);
    EXPECT_NE(at(5, 5), BLACK);
    EXPECT_NE(at(12, 5), BLACK);
    EXPECT_EQ(at(15, 5), BLACK);
    BrGuiShutdown();
}
