/*
 * Exercises the plug-in loader end to end against test libraries that LoaderFixture installs into
 * the application's plugins folder. Each test installs variants under chosen file names and runs
 * QTE_LoadAllPlugins or QTE_LoadPlugin. It then checks the shared plug-in lists, the UID lookups,
 * the serializer adapters, the export and import menu items, the console lines and the splash
 * texts. The loader's own calls into a library are followed through the call log that library
 * keeps, read back with Log. Loading on another thread, the unloading order, a fatal table error
 * and the configure prompt are covered last.
 */
#include "plugin_host/PluginLoader.h"

#include "core/ConsoleOutput.h"
#include "document/PluginServices.h"
#include "engine/GLContext.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/GameSimPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginServicesBinding.h"
#include "plugin_host/RePlugin.h"
#include "plugin_host/SerializePlugin.h"
#include "tests/plugin_host/HeldPlugins.h"
#include "tests/plugin_host/LoaderFixture.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/support/TextCount.h"

#include <EGL/egl.h>
#include <dlfcn.h>
#include <filesystem>
#include <thread>

namespace
{
using PluginLoader = LoaderFixture;
// A forking death test gets a suite of its own, so it runs in a process no earlier test has started
// threads in: the forked child's exit would wait for threads it does not have.
using PluginLoaderDeathTest = LoaderFixture;

TEST_F(PluginLoader, AnEmptyOrMissingFolderLoadsNothing)
{
    // With no plugins folder yet, the matching call answers -1. An empty folder, made next,
    // answers the same, so -1 here means no file matched.
    EXPECT_EQ(QTE_LoadPluginsMatching("plugins/*.so"), -1);
    std::filesystem::create_directories(app.dir().file("plugins"));
    EXPECT_EQ(QTE_LoadPluginsMatching("plugins/*.so"), -1);
    // Loading everything over the empty folder must leave every list, both menus and the console
    // untouched.
    QTE_LoadAllPlugins();
    EXPECT_EQ(g_AllPlugins.count, 0u);
    EXPECT_EQ(shell.exportMenu.ChildCount() + shell.importMenu.ChildCount(), 0);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(PluginLoader, HiddenBrokenAndIncompleteLibrariesRegisterNothing)
{
    // A name starting with a dot is skipped with neither a console nor a splash line. A library
    // with only its init entry is reported as incomplete, and a text file as a bad plug-in.
    Install("LoaderMapRender", ".hidden.so");
    Install("LoaderOnlyInit", "init.so");
    app.dir().write("plugins/x.so", "not a library\n");
    // Three files match, none of them loads, and the answer is 0.
    EXPECT_EQ(QTE_LoadPluginsMatching("plugins/*.so"), 0);

    EXPECT_EQ(g_AllPlugins.count, 0u);
    // UID 0x70 belongs to LoaderMapRender, installed here only under the hidden name, so no
    // serializer for it may exist.
    EXPECT_EQ(QTE_FindSerializerByUID(0x70), nullptr);
    EXPECT_EQ(shell.exportMenu.ChildCount() + shell.importMenu.ChildCount(), 0);
    EXPECT_TRUE(console.Contains("QTE_LoadPlugin(): не завершенный плагин plugins/init.so!"));
    EXPECT_TRUE(console.Contains("QTE_LoadPlugin(): плохой плагин plugins/x.so!"));
    EXPECT_FALSE(console.Contains(".hidden"));
    // Splash lines come only for the two attempted files, in name order; the hidden file gets
    // none.
    EXPECT_EQ(shell.splash, (std::vector<std::string>{"Загружаю плагин: plugins/init.so",
                                                      "Загружаю плагин: plugins/x.so"}));
}

TEST_F(PluginLoader, ASavingLoadingRenderPluginIsOneRecordInFourLists)
{
    // One library that saves, loads and renders maps.
    Install("LoaderMapRender", "map.so");
    QTE_LoadAllPlugins();

    ASSERT_EQ(g_AllPlugins.count, 1u);
    QTE_BasicPlugin* plugin = g_AllPlugins[0];
    // A render-capable library gets a QTE_RePlugin record, and that same pointer sits in the
    // render, export and import lists and in g_AllPlugins rather than one record per list.
    ASSERT_NE(dynamic_cast<QTE_RePlugin*>(plugin), nullptr);
    EXPECT_TRUE(Holds(g_RenderPlugins, plugin) && Holds(g_ExportPlugins, plugin) &&
                Holds(g_ImportPlugins, plugin));
    EXPECT_EQ(g_TexturePlugins.count + g_GameSimPlugins.count, 0u);
    EXPECT_EQ(plugin->m_iCaps, 7);
    EXPECT_EQ(plugin->m_uUID, 0x70u);
    EXPECT_STREQ(plugin->m_szDescription, "Loader Render");
    // No texture loading is claimed, so the texture entry stays null.
    EXPECT_EQ(plugin->m_pfnLoadTextureImages, nullptr);
    EXPECT_EQ(QTE_FindPluginByUID(0x70), plugin);
    EXPECT_EQ(QTE_FindPluginByUID(0), nullptr);
    // The document layer finds it too.
    QTE_InstallPluginServices();
    EXPECT_EQ(QTE_GetPluginServices().findPluginByUID(0x70), plugin);
    EXPECT_EQ(QTE_GetPluginServices().renderPlugin(plugin), plugin);
    // The services are installed only for the two lookups above and are removed again before the
    // menu checks.
    QTE_UninstallPluginServices();

    // Saving and loading give one item in each menu, captioned with the plug-in's format name
    // ("Loader Map") rather than its description ("Loader Render").
    ASSERT_EQ(shell.exportMenu.ChildCount(), 1);
    ASSERT_EQ(shell.importMenu.ChildCount(), 1);
    EXPECT_STREQ(shell.exportMenu.Child(0)->Caption(), "Loader Map");
    EXPECT_STREQ(shell.importMenu.Child(0)->Caption(), "Loader Map");
    // The serializer registered under the plug-in's UID is an adapter wrapping this same record.
    QTE_SerializePlugin* adapter = Adapter(0x70);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->m_pPlugin, plugin);
    // The API copy comes before the start-up; one format name and one table per item.
    EXPECT_EQ(Log(plugin), "CopyApi;Init;ExchangeRe;UID;Description;FormatName;GetSI;FormatName;GetSI;");
}

TEST_F(PluginLoader, AGameSimulationPluginIsTheOneRecordOfEveryListItStandsIn)
{
    // A game-simulation library, whose UID is 0x33 as the adapter lookup below shows.
    Install("LoaderGameSim", "sim.so");
    QTE_LoadAllPlugins();

    ASSERT_EQ(g_AllPlugins.count, 1u);
    QTE_BasicPlugin* plugin = g_AllPlugins[0];
    // It gets a QTE_GameSimPlugin record that stands in the texture, export, import and
    // game-simulation lists but not in the render list.
    ASSERT_NE(dynamic_cast<QTE_GameSimPlugin*>(plugin), nullptr);
    for (const TPluginList* list : {&g_TexturePlugins, &g_ExportPlugins, &g_ImportPlugins, &g_GameSimPlugins})
        EXPECT_TRUE(Holds(*list, plugin));
    EXPECT_EQ(g_RenderPlugins.count, 0u);
    // As a member of the texture list it must have its texture entry resolved.
    EXPECT_NE(plugin->m_pfnLoadTextureImages, nullptr);
    EXPECT_EQ(Adapter(0x33)->m_pPlugin, plugin);
    // The description filled its buffer to the end: the last byte is made zero.
    EXPECT_EQ(std::string(plugin->m_szDescription), std::string(QTE_PLUGIN_TEXT_SIZE - 1, 'x'));
}

TEST_F(PluginLoader, APluginLackingAnEntryItsCapabilitiesNeedIsDroppedWithNothingRegistered)
{
    // Each case pairs a library variant with the tail of the console message its refusal must
    // produce.
    const struct
    {
        const char* variant;
        const char* message;
    } cases[] = {
        {"LoaderTexturesNoEntry", "сообщил о способности загружать текстуры, однако точка входа в "
                                  "Plugin_LoadTextureImages не найдена!"},
        {"LoaderRenderTexturesNoEntry", "сообщил о способности загружать текстуры"},
        {"LoaderSaveGameSimNoEntry",
         "сообщил о способности рисовать обьекты, однако не предоставил интерфейса"},
        {"LoaderRenderGameSim", "сообщил о способности и рисовать обьекты, и моделировать игру"},
    };
    for (const auto& c : cases)
    {
        // SCOPED_TRACE names the variant in any failure reported inside this iteration.
        SCOPED_TRACE(c.variant);
        Install(c.variant, std::string(c.variant) + ".so");
        // Console and splash are cleared per case so each check sees only this library's output.
        // Exactly one splash line shows the attempt was announced before the refusal.
        console.lines.clear();
        shell.splash.clear();
        // QTE_LoadPlugin takes one path directly, without the folder scan.
        QTE_LoadPlugin((std::string("plugins/") + c.variant + ".so").c_str());
        EXPECT_TRUE(console.Contains(std::string("плагин plugins/") + c.variant + ".so " + c.message));
        EXPECT_EQ(shell.splash.size(), 1u);
    }
    // After all four refusals no list holds a record: a dropped plug-in leaves nothing
    // half-registered.
    for (const TPluginList* list : {&g_TexturePlugins, &g_ExportPlugins, &g_ImportPlugins, &g_RenderPlugins,
                                    &g_GameSimPlugins, &g_AllPlugins})
        EXPECT_EQ(list->count, 0u);
    EXPECT_EQ(shell.exportMenu.ChildCount() + shell.importMenu.ChildCount(), 0);
    // No serializer adapter exists under UID 0x21 either.
    EXPECT_EQ(Adapter(0x21), nullptr);
}

TEST_F(PluginLoader, MissingTextsGetTheDefaults)
{
    // A library that answers neither a description nor a format name.
    Install("LoaderAnonymousMap", "anonymous.so");
    QTE_LoadAllPlugins();
    ASSERT_EQ(g_AllPlugins.count, 1u);
    // The defaults fill the record's description and both menu captions.
    EXPECT_STREQ(g_AllPlugins[0]->m_szDescription, "Плагин-анонимус");
    ASSERT_EQ(shell.exportMenu.ChildCount(), 1);
    EXPECT_STREQ(shell.exportMenu.Child(0)->Caption(), "Формат-анонимус");
    EXPECT_STREQ(shell.importMenu.Child(0)->Caption(), "Формат-анонимус");
}

TEST_F(PluginLoader, PluginsLoadInTheByteOrderOfTheirNames)
{
    // Names compare as bytes, so uppercase 'C' (0x43) sorts before 'a' (0x61) and 'b'. C.so with
    // UID 0x10 loads first, then a.so with 0x30, then b.so with 0x70, and g_AllPlugins keeps that
    // order.
    Install("LoaderMapRender", "b.so");
    Install("LoaderAnonymousMap", "a.so");
    Install("LoaderTextures", "C.so");
    QTE_LoadAllPlugins();
    ASSERT_EQ(g_AllPlugins.count, 3u);
    EXPECT_EQ(g_AllPlugins[0]->m_uUID, 0x10u);
    EXPECT_EQ(g_AllPlugins[1]->m_uUID, 0x30u);
    EXPECT_EQ(g_AllPlugins[2]->m_uUID, 0x70u);
    // The UID lookup finds the middle record, not only the first one.
    EXPECT_EQ(QTE_FindPluginByUID(0x30), g_AllPlugins[1]);
}

// Runs the loading on a thread of its own, as the initialization thread does: the textures browser's
// view is current there during the plug-in's start-up and released afterwards; the splash line and
// the menu items wait for the GUI thread, the serializers do not.
TEST_F(PluginLoader, LoadsOnAnotherThreadWithTheTexturesBrowsersViewCurrent)
{
    // The view's context is created, named as the textures browser's view and then released, so
    // the loading thread can make it current.
    GLTestContext view;
    shell.view = view.descriptor();
    qe_gl_release_current();
    Install("LoaderMapRender", "map.so");
    // From here on, the splash and menu work is queued for this thread instead of being run by the
    // loader.
    QueuedGuiThread gui;
    EGLContext afterLoading = EGL_NO_CONTEXT;
    std::thread init(
        [&]
        {
            QTE_LoadAllPlugins();
            // This is read on the loading thread itself, so it shows the loader released the view
            // before returning.
            afterLoading = eglGetCurrentContext();
        });
    init.join();

    ASSERT_EQ(g_AllPlugins.count, 1u);
    // Loader_InitContext is the test library's own export; it reports the context that was current
    // during its start-up.
    auto initContext = reinterpret_cast<void* (*)()>(dlsym(g_AllPlugins[0]->m_hModule, "Loader_InitContext"));
    EXPECT_EQ(initContext(), view.descriptor()->context);
    EXPECT_EQ(afterLoading, EGL_NO_CONTEXT);
    // The serializer is registered at once on the loading thread, while the menus and the splash
    // are still waiting.
    EXPECT_NE(Adapter(0x70), nullptr);
    EXPECT_EQ(shell.exportMenu.ChildCount(), 0);
    EXPECT_TRUE(shell.splash.empty());
    // Pump runs the queued GUI work on this thread; only then do the items and the splash line
    // appear.
    gui.Pump();
    EXPECT_EQ(shell.exportMenu.ChildCount(), 1);
    EXPECT_EQ(shell.importMenu.ChildCount(), 1);
    EXPECT_EQ(shell.splash, std::vector<std::string>{"Загружаю плагин: plugins/map.so"});
    EXPECT_TRUE(view.makeCurrent()) << "the loading thread gave the view back";
}

// Each library's Plugin_Shutdown runs once, when no serializer of it is left.
TEST_F(PluginLoader, UnloadingShutsEveryPluginDownOnceAfterItsSerializersAreFreed)
{
    // A console sink that, for every line, also notes whether the serializer of either saving
    // plug-in (0x70 or 0x30) is still registered at that moment.
    struct ShutdownLines : ConsoleLines
    {
        std::vector<std::string> adaptersLeft;
        void AppendLine(const char* line) override
        {
            ConsoleLines::AppendLine(line);
            adaptersLeft.push_back(QTE_FindSerializerByUID(0x70) || QTE_FindSerializerByUID(0x30) ? "yes"
                                                                                                  : "no");
        }
    } lines;
    Install("LoaderMapRender", "map.so");
    Install("LoaderAnonymousMap", "anonymous.so");
    Install("LoaderTextures", "textures.so");
    QTE_LoadAllPlugins();
    ASSERT_EQ(g_AllPlugins.count, 3u);

    // The serializers are freed before unloading, so every shutdown must find none of its adapters
    // left.
    QTE_FreeSerializers();
    QTE_UnloadAllPlugins();
    std::string shutdowns;
    for (const std::string& line : lines.lines)
        shutdowns += line + "|";
    // The shutdown lines give the UIDs in decimal: 48 = 0x30, 112 = 0x70 and 16 = 0x10. That is
    // the load order anonymous.so, map.so, textures.so.
    EXPECT_EQ(shutdowns, "Plugin_Shutdown 48|Plugin_Shutdown 112|Plugin_Shutdown 16|");
    EXPECT_EQ(lines.adaptersLeft, (std::vector<std::string>{"no", "no", "no"}));
    EXPECT_EQ(g_AllPlugins.count + g_ExportPlugins.count + g_TexturePlugins.count, 0u);
    EXPECT_EQ(QTE_FindPluginByUID(0x70), nullptr);
    // QTE_FreeSerializers above emptied the registry; it is set up again here.
    QTE_InitSerializers();
}

TEST_F(PluginLoaderDeathTest, AMapPluginWithoutItsTableEndsTheProgram)
{
    // The fast style forks the child at the EXPECT_EXIT point instead of running the test binary
    // again.
    GTEST_FLAG_SET(death_test_style, "fast");
    Install("LoaderSaveNoTable", "save.so");
    // The registry's storage goes with the static data at the exit: it holds nothing then.
    EXPECT_EXIT(
        {
            QTE_FreeSerializers();
            QTE_LoadAllPlugins();
        },
        testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
    // The parent reads the child's console log file to see why it ended, since the child's output
    // is not matched (the empty pattern).
    EXPECT_NE(app.read("conlog.txt").find("Plugin Error: GSI == 0"), std::string::npos);
}

TEST_F(PluginLoader, ConfiguringAPluginWithoutSettingsSaysSo)
{
    // The textures plug-in (0x10) has settings; the anonymous map plug-in (0x30) has none.
    Install("LoaderTextures", "textures.so");
    Install("LoaderAnonymousMap", "anonymous.so");
    QTE_LoadAllPlugins();
    // RecordedPrompts captures message boxes instead of showing them.
    RecordedPrompts prompts;

    // Its settings store one more name each time.
    bool storedChange = false;
    // A plug-in with settings runs its configure entry once, reports a stored change and shows no
    // box.
    EXPECT_TRUE(QTE_ConfigurePlugin(QTE_FindPluginByUID(0x10), &storedChange));
    EXPECT_TRUE(storedChange);
    EXPECT_EQ(CountOccurrences(Log(QTE_FindPluginByUID(0x10)), "Config;"), 1u);
    EXPECT_TRUE(prompts.boxes.empty());

    // The flag is still true from the call above, so this call must set it to false itself. It
    // also answers false and shows exactly one information box.
    EXPECT_FALSE(QTE_ConfigurePlugin(QTE_FindPluginByUID(0x30), &storedChange));
    EXPECT_FALSE(storedChange);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Этот плагин не имеет настроек");
    EXPECT_EQ(prompts.boxes[0].caption, "Сообщение");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_INFORMATION);
}
} // namespace
