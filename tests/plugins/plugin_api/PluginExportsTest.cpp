/*
 * Pins the fixed values of the plug-in boundary: each capability bit, the size of the text
 * buffers, and the exact pointer type of every function the host looks up by name in a plug-in
 * library. The static_asserts fail the build rather than a test, so a changed signature is caught
 * before anything runs.
 */
#include "plugins/plugin_api/PluginExports.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

// The bits are combined into the int32_t that a plug-in's caps export returns. 0x8 is not among
// them, so the texture loader bit is 0x10, which is the value both texture plug-ins report in the
// identity test.
TEST(PluginExports, CapabilityBits)
{
    EXPECT_EQ(QTE_PLUGIN_CAP_SAVES_MAPS, 0x1);
    EXPECT_EQ(QTE_PLUGIN_CAP_LOADS_MAPS, 0x2);
    EXPECT_EQ(QTE_PLUGIN_CAP_RENDER_ENGINE, 0x4);
    EXPECT_EQ(QTE_PLUGIN_CAP_TEXTURE_LOADER, 0x10);
    EXPECT_EQ(QTE_PLUGIN_CAP_GAME_SIMULATION, 0x20);
}

// The signatures the host calls through what it looks up by name.
static_assert(std::is_same_v<Plugin_CapsFn, int32_t (*)()>);
static_assert(std::is_same_v<Plugin_InitFn, void (*)(PluginApi*)>);
static_assert(std::is_same_v<Plugin_UIDFn, uint32_t (*)()>);
static_assert(std::is_same_v<Plugin_DescriptionFn, int32_t (*)(char*)>);
static_assert(std::is_same_v<Plugin_GetShortFormatNameFn, int32_t (*)(char*)>);
static_assert(std::is_same_v<Plugin_CopyApiFn, PluginApi* (*)(PluginApi*)>);
static_assert(std::is_same_v<Plugin_GetSIFn, void (*)(SerializerInterface**)>);
static_assert(
    std::is_same_v<Plugin_ExchangeReIfacesFn, ReHostInterface* (*)(ReEngineInterface**, ReHostInterface*)>);
static_assert(std::is_same_v<Plugin_ExchangeGSIfacesFn, void (*)(GsEngineInterface**, GsHostInterface*)>);
static_assert(std::is_same_v<Plugin_ConfigFn, void (*)(PluginApi*)>);
static_assert(std::is_same_v<Plugin_GetTexCatListFn, qte_textures_category_s** (*)(int32_t*)>);
static_assert(std::is_same_v<Plugin_LoadTextureImagesFn, int32_t (*)(qte_texture_s*, PluginApi*)>);
static_assert(std::is_same_v<Plugin_ShutdownFn, void (*)()>);

TEST(PluginExports, TextBuffersAre256Bytes)
{
    EXPECT_EQ(QTE_PLUGIN_TEXT_SIZE, 256u);
}

} // namespace
