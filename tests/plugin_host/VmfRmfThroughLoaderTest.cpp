// The VMF and RMF import plug-ins as the editor runs them: both loaded by the loader from the program
// folder, the same room read through each one's serializer into a document of its own.

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/SerializePlugin.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/support/RoomSolids.h"

#include <cstring>

namespace
{
constexpr uint32_t KELBOR_UID = 106110326;
constexpr uint32_t SARVIN_UID = 37535638;

class VmfRmfThroughLoader : public BuiltPluginFixture
{
};

TEST_F(VmfRmfThroughLoader, OneRoomAsVmfAndAsRmfGivesEqualBrushes)
{
    InstallBuilt("Kelbor");
    InstallBuilt("Sarvin");
    ASSERT_EQ(QTE_LoadPluginsMatching("plugins/*.so"), 0);
    QTE_Serializer* vmf = Adapter(KELBOR_UID);
    QTE_Serializer* rmf = Adapter(SARVIN_UID);
    ASSERT_NE(vmf, nullptr);
    ASSERT_NE(rmf, nullptr);
    EXPECT_EQ(vmf->GetCaps(), 2) << "import only";

    RmfBuilder builder;
    for (RmfBuilder::Object& solid : RoomSolids())
        builder.Add(std::move(solid));
    maps.dir.write("room.rmf", builder.BuildString());
    maps.dir.write("room.vmf", VmfWorldText(RoomSolids()));
    std::unique_ptr<QTE_Document> fromVmf = maps.NewDocument();
    std::unique_ptr<QTE_Document> fromRmf = maps.NewDocument();
    ASSERT_TRUE(fromVmf->LoadFromFile(maps.dir.file("room.vmf").c_str(), vmf));
    ASSERT_TRUE(fromRmf->LoadFromFile(maps.dir.file("room.rmf").c_str(), rmf));

    const std::vector<QTE_BrushObject*> a = Brushes(*fromVmf);
    const std::vector<QTE_BrushObject*> b = Brushes(*fromRmf);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    ExpectNear(a[0]->m_Bounds.mins, Vector(-128, -128, -16), 0);
    ExpectNear(a[0]->m_Bounds.maxs, Vector(128, 128, 0), 0);
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE("brush " + std::to_string(i));
        ExpectSameBounds(a[i], b[i], 0);
        EXPECT_EQ(a[i]->m_iEntity, b[i]->m_iEntity);
        ASSERT_EQ(a[i]->m_Faces.count, 6u);
        ASSERT_EQ(b[i]->m_Faces.count, 6u);
        for (uint32_t f = 0; f < 6; ++f)
        {
            SCOPED_TRACE("face " + std::to_string(f));
            const QTE_MapFace* fa = a[i]->m_Faces[f];
            const QTE_MapFace* fb = b[i]->m_Faces[f];
            ASSERT_EQ(fa->m_iVertexCount, fb->m_iVertexCount);
            for (int v = 0; v < fa->m_iVertexCount; ++v)
                ExpectNear(fa->m_pVertices[v], fb->m_pVertices[v], 0);
            EXPECT_EQ(memcmp(&fa->m_TexInfo, &fb->m_TexInfo, sizeof(fa->m_TexInfo)), 0);
        }
    }
    EXPECT_STREQ(a[2]->m_Faces[0]->m_TexInfo.name, "brick/wall_01a");
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
}
} // namespace
