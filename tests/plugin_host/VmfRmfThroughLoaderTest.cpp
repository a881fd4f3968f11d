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
#include <memory>
#include <string>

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

// A file of an older RMF version opens nothing: the load fails with the version's line, the document
// keeps no path, and the Import command closes the window it made. 2.2 loads as before.
TEST_F(VmfRmfThroughLoader, RmfOfAnOlderVersionIsRefusedAndLeavesNoWindow)
{
    QTE_Serializer* rmf = LoadBuilt("Sarvin", SARVIN_UID);
    ASSERT_NE(rmf, nullptr);
    ASSERT_EQ(shell.importMenu.ChildCount(), 1);
    NewMapCommand newMap{maps};
    ScriptedPrompts prompts;
    struct Case
    {
        float version;
        const char* line;
        bool loads;
    } cases[] = {
        {0.8f, "RMF версии 0.8, загрузчик читает только версию 2.2", false},
        {1.6f, "RMF версии 1.6, загрузчик читает только версию 2.2", false},
        {1.8f, "RMF версии 1.8, загрузчик читает только версию 2.2", false},
        {2.2f, nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        RmfBuilder builder;
        builder.Version(c.version).Add(std::move(RoomSolids()[0]));
        maps.dir.write("room.rmf", builder.BuildString());
        const std::string path = maps.dir.file("room.rmf");
        console.lines.clear();

        std::unique_ptr<QTE_Document> document = maps.NewDocument();
        EXPECT_EQ(document->LoadFromFile(path.c_str(), rmf), c.loads);
        EXPECT_EQ(document->m_szPath, c.loads ? path : std::string());
        EXPECT_EQ(Brushes(*document).size(), c.loads ? 1u : 0u);
        if (c.line)
        {
            ASSERT_EQ(console.lines.size(), 1u);
            EXPECT_TRUE(console.Contains(path + " - " + c.line)) << console.lines[0];
        }
        else
            EXPECT_TRUE(console.lines.empty()) << console.lines.front();

        newMap.made.clear();
        newMap.closed = 0;
        prompts.path = path;
        shell.importMenu.child(0).click();
        EXPECT_EQ(newMap.closed, c.loads ? 0 : 1);
        ASSERT_EQ(newMap.made.size(), c.loads ? 1u : 0u);
        if (c.loads)
            EXPECT_EQ(Brushes(*newMap.made[0]).size(), 1u);
    }
}
} // namespace
