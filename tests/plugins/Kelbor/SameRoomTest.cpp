/*
 * Writes one room of six solids twice, as VMF text and as an RMF file built with RmfBuilder. Each
 * file is imported with its own plug-in through one shared PluginTestHost, and the test checks
 * that the brush records and the face records match one to one.
 */
#include "plugins/plugin_api/ExchangeRecords.h"
#include "tests/support/ExchangeMap.h"
#include "tests/support/PluginTestHost.h"
#include "tests/support/RmfBuilder.h"
#include "tests/support/RoomSolids.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Loads the named plug-in into the host and imports the file through its table. If the plug-in is
// missing, the failure is recorded and an empty map comes back, which the size checks then stop
// on.
ExchangeMap ImportWith(PluginTestHost& host, const char* library, const std::string& path)
{
    ExchangeMap map;
    std::unique_ptr<LoadedPlugin> plugin = host.Load(library);
    EXPECT_NE(plugin, nullptr);
    if (plugin)
    {
        EXPECT_TRUE(ImportThroughTable(plugin->GetSI(), path.c_str(), nullptr, &map));
    }
    return map;
}
} // namespace

// The same six solids written as VMF and as RMF come in as the same brushes and plane faces. (The
// RMF import adds no entity for the world, and the VMF import reads no entity at all.)
TEST(SameRoom, VmfAndRmfGiveEqualBrushes)
{
    TempDir dir;
    RmfBuilder rmf;
    // RoomSolids is called again for the VMF text because the objects from this call are moved
    // into the builder.
    for (RmfBuilder::Object& solid : RoomSolids())
        rmf.Add(std::move(solid));
    dir.write("room.rmf", rmf.BuildString());
    dir.write("room.vmf", VmfWorldText(RoomSolids()));

    PluginTestHost host;
    const ExchangeMap fromVmf = ImportWith(host, "Kelbor", dir.file("room.vmf"));
    const ExchangeMap fromRmf = ImportWith(host, "Sarvin", dir.file("room.rmf"));
    // Neither import may print anything.
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();

    ASSERT_EQ(fromVmf.brushes.size(), 6u);
    ASSERT_EQ(fromRmf.brushes.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(fromVmf.brushes[i].firstFace, fromRmf.brushes[i].firstFace);
        EXPECT_EQ(fromVmf.brushes[i].faceCount, fromRmf.brushes[i].faceCount);
        EXPECT_EQ(fromVmf.brushes[i].group, fromRmf.brushes[i].group);
        EXPECT_EQ(fromVmf.brushes[i].entity, fromRmf.brushes[i].entity);
    }
    ASSERT_EQ(fromVmf.faces.size(), 36u);
    ASSERT_EQ(fromRmf.faces.size(), 36u);
    for (size_t i = 0; i < 36; ++i)
    {
        const ExchangeFace& a = fromVmf.faces[i];
        const ExchangeFace& b = fromRmf.faces[i];
        EXPECT_EQ(a.pointCount, b.pointCount);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(a.planePoints[p], b.planePoints[p]) << "face " << i;
        // The texture block is compared byte for byte, so every byte of it must come out the same
        // from both plug-ins.
        EXPECT_EQ(memcmp(&a.texture, &b.texture, sizeof(a.texture)), 0) << "face " << i;
    }
}
