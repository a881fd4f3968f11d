// The plug-in library itself, loaded from the program folder as the editor loads it.

#include "core/common/ElfHash.h"
#include "engine/GLEntryPoints.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/ReEngineInterface.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/FileContents.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/PluginTestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// Loads the "Pavrel" library through the test host. plugin can be null if loading fails, which is
// why each test asserts on it first.
class PavrelLibrary : public testing::Test
{
protected:
    PavrelLibrary() : plugin(host.Load("Pavrel")) {}

    // Calls the exported exchange function with a slot for the engine table and the host's table.
    // The call must return the host table it was given.
    ReEngineInterface* Exchange()
    {
        ReEngineInterface* table = nullptr;
        auto exchange = plugin->Export<Plugin_ExchangeReIfacesFn>("Plugin_ExchangeReIfaces");
        EXPECT_EQ(exchange(&table, &host.api()->reHost), &host.api()->reHost);
        return table;
    }

    PluginTestHost host;
    std::unique_ptr<LoadedPlugin> plugin;
};
} // namespace

TEST_F(PavrelLibrary, IdentityAsTheHostStoresIt)
{
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->caps, 7);
    EXPECT_EQ(plugin->description, "Движок отрисовки моделей GoldSource/Xash");
    // The description encoded as Windows-1251 is 40 bytes, and the uid is the ElfHash of those
    // bytes rather than of the UTF-8 text.
    EXPECT_EQ(ToWindows1251(plugin->description).size(), 40u);
    EXPECT_EQ(plugin->uid, ElfHash(ToWindows1251(plugin->description).c_str()));
    EXPECT_EQ(plugin->uid, 203356856u);
    EXPECT_EQ(plugin->shortFormatName, "HL1 Bsp ( *.bsp )");

    char text[QTE_PLUGIN_TEXT_SIZE];
    // The buffer is filled with 0x7F so that any byte the call does not write stays visible.
    memset(text, 0x7F, sizeof(text));
    // Returns 18: the 17 characters plus the terminating zero. Byte 18 still holding 0x7F shows
    // nothing is written past the terminator.
    EXPECT_EQ(plugin->Export<Plugin_GetShortFormatNameFn>("Plugin_GetShortFormatName")(text), 18);
    EXPECT_EQ(memcmp(text, "HL1 Bsp ( *.bsp )", 18), 0);
    EXPECT_EQ(text[18], 0x7F);
    // The description's return value likewise counts the terminator.
    EXPECT_EQ(plugin->Export<Plugin_DescriptionFn>("Plugin_Description")(text),
              static_cast<int32_t>(plugin->description.size() + 1));
    EXPECT_NE(plugin->Find("Plugin_Shutdown"), nullptr);

    // A map format that imports and exports entities; the records it hands out stay its own, and it
    // takes no document.
    SerializerInterface* table = plugin->GetSI();
    ASSERT_NE(table, nullptr);
    qte_file_filter_s filter;
    memset(&filter, 0x7F, sizeof(filter));
    EXPECT_TRUE(table->SI_GetFilter(&filter));
    // The filter record holds the pattern at offset 0 and the format name at offset 32.
    EXPECT_STREQ(reinterpret_cast<const char*>(&filter), "*.bsp");
    EXPECT_STREQ(reinterpret_cast<const char*>(&filter) + 32, "HL1 Bsp ( *.bsp )");
    for (bool filled :
         {table->SI_OpenWrite != nullptr, table->SI_SetDataType != nullptr, table->SI_PutData != nullptr,
          table->SI_CloseWrite != nullptr, table->SI_Load != nullptr, table->SI_GetData != nullptr,
          table->SI_EndLoad != nullptr})
        EXPECT_TRUE(filled);
    EXPECT_EQ(table->SI_ReleaseData, nullptr);
    EXPECT_EQ(table->SI_SetDocument, nullptr);
}

// The loader exchanges the tables before any view exists; the first game is selected in the shared
// context, which fills the plug-in's own GL table in time to build the program.
TEST_F(PavrelLibrary, TablesExchangedWithoutAContextProgramBuiltInTheFirstGamesContext)
{
    ASSERT_NE(plugin, nullptr);
    // No GL context is current while the tables are exchanged.
    qe_gl_release_current();
    ReEngineInterface* table = Exchange();
    ASSERT_NE(table, nullptr);
    // A second exchange hands back the same table.
    EXPECT_EQ(Exchange(), table);
    // The table is read as RE_ENGINE_SLOT_COUNT pointers, and every slot must be filled.
    void* const* slots = reinterpret_cast<void* const*>(table);
    for (size_t i = 0; i < RE_ENGINE_SLOT_COUNT; ++i)
        EXPECT_NE(slots[i], nullptr) << i;

    // The vertex text is kept so that the built program can be recognised by its shader source.
    const std::string vertex = ReadSourceFile("data/shaders/glsl/normal_mapping_bsp.vsh");
    host.files.write("shaders/glsl/normal_mapping_bsp.vsh", vertex);
    host.files.write("shaders/glsl/normal_mapping_bsp.fsh",
                     ReadSourceFile("data/shaders/glsl/normal_mapping_bsp.fsh"));
    GLTestContext gl;
    // The context and entry points appear only after the exchange and before the game is selected.
    qe_gl_load_entry_points();
    TempDir game;
    const qte_re_game_s record = {"Half-Life", game.path().c_str(), "mod", nullptr};
    table->RE_SetGame(&record);
    // Selecting the game registers exactly one console command.
    EXPECT_EQ(host.commands.size(), 1u);
    // No line mentions "OpenGL", so the build did not report a missing GL.
    EXPECT_EQ(host.AllPrints().find("OpenGL"), std::string::npos) << host.AllPrints();

    // The linked program object whose shaders hold the sources the plug-in was given.
    GLuint program = 0;
    // Scans program names 1..1023, skipping names that are not programs or not linked; the comma
    // operator queries the link status only for real programs. A program matches when one of its
    // attached shaders holds exactly the vertex text.
    for (GLuint name = 1; name < 1024 && !program; ++name)
    {
        GLint linked = GL_FALSE;
        if (!glIsProgram(name) || (glGetProgramiv(name, GL_LINK_STATUS, &linked), !linked))
            continue;
        GLuint shaders[2] = {};
        GLsizei count = 0;
        glGetAttachedShaders(name, 2, &count, shaders);
        for (GLsizei i = 0; i < count; ++i)
        {
            // A source longer than 8192 bytes would be cut short and never match.
            char source[8192] = {};
            glGetShaderSource(shaders[i], sizeof(source), nullptr, source);
            if (vertex == source)
                program = name;
        }
    }
    ASSERT_NE(program, 0u);
    // The sampler uniform "Texture3" must remain active in the linked program.
    EXPECT_NE(glGetUniformLocation(program, "Texture3"), -1);

    // The first model loaded takes cache index 0, while "*3" is answered with -4 rather than a
    // cache index.
    EXPECT_EQ(table->RE_LoadModel(nullptr, "models/barney.mdl"), 0);
    EXPECT_EQ(table->RE_LoadModel(nullptr, "*3"), -4);
}
