// The OBJ plug-in as the editor runs it: loaded by the loader from the program folder, a cube exported
// from a document and imported into another, its triangles extruded with the import options' answer.

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "persistence/GeomImportOptions.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/support/ConsoleLines.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace
{
constexpr uint32_t TESSIK_UID = 27518346;

int g_dialogRuns = 0;

// The import dialog closed with a Y/Z swap (OBJ files hold y up), the rest its defaults.
void SwapYZ(qte_geom_import_options_s* options)
{
    ++g_dialogRuns;
    memset(options, 0, sizeof(*options));
    strcpy(options->texture, "NULL");
    options->height = 4;
    options->swapYZ = 1;
    options->scale = 1;
}

class TessikThroughLoader : public BuiltPluginFixture
{
protected:
    void SetUp() override
    {
        serializer = LoadBuilt("Tessik", TESSIK_UID);
        ASSERT_NE(serializer, nullptr);
        g_dialogRuns = 0;
        QTE_SetGeomImportOptionsDialog(SwapYZ);
    }
    void TearDown() override { QTE_SetGeomImportOptionsDialog(nullptr); }

    QTE_Serializer* serializer = nullptr;
};

TEST_F(TessikThroughLoader, ABoxComesBackAsTwelveExtrudedTrianglesOnItsFaces)
{
    const Vector size(64, 32, 16);
    std::unique_ptr<QTE_Document> document = maps.NewDocument();
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), size);
    const std::string path = maps.dir.file("cube.obj");
    ASSERT_TRUE(document->ExportToFile(path.c_str(), serializer));

    std::unique_ptr<QTE_Document> imported = maps.NewDocument();
    ASSERT_TRUE(imported->LoadFromFile(path.c_str(), serializer));
    EXPECT_EQ(g_dialogRuns, 1) << "the options are asked once per load";

    const std::vector<QTE_BrushObject*> brushes = Brushes(*imported);
    ASSERT_EQ(brushes.size(), 12u);
    // Each side of the box (axis and value) carries two triangles.
    std::map<std::pair<int, float>, int> perSide;
    for (const QTE_BrushObject* brush : brushes)
    {
        ASSERT_EQ(brush->m_Faces.count, 4u) << "a triangle and the pyramid's three sides";
        const QTE_MapFace* triangle = brush->m_Faces[0];
        ASSERT_EQ(triangle->m_iVertexCount, 3);
        const Vector* p = triangle->m_pVertices;
        int side = -1;
        for (int axis = 0; axis < 3; ++axis)
            if ((&p[0].x)[axis] == (&p[1].x)[axis] && (&p[0].x)[axis] == (&p[2].x)[axis])
                side = axis;
        ASSERT_NE(side, -1) << "the triangle lies on no side of the box";
        const float value = (&p[0].x)[side];
        EXPECT_TRUE(value == 0 || value == (&size.x)[side]) << side << " " << value;
        ++perSide[{side, value}];
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(p[i].x >= 0 && p[i].x <= 64 && p[i].y >= 0 && p[i].y <= 32 && p[i].z >= 0 &&
                        p[i].z <= 16)
                << p[i].x << " " << p[i].y << " " << p[i].z;
        }
        // The apex stands the extrusion height off the triangle's plane.
        const Vector apex = brush->m_Faces[1]->m_pVertices[2];
        EXPECT_NEAR(std::fabs((&apex.x)[side] - value), 4, 1e-4f);
    }
    EXPECT_EQ(perSide.size(), 6u);
    for (const auto& [side, count] : perSide)
        EXPECT_EQ(count, 2) << side.first << " " << side.second;
}

// A coordinate far past every world (a long run of digits) leaves the triangles that use that vertex out
// with a message; the others come in whole, every point a number. (Junk after the digits is no number:
// the reader refuses the whole file.)
TEST_F(TessikThroughLoader, ATriangleWithAVertexPastEveryWorldIsLeftOut)
{
    const std::string path = maps.dir.file("far.obj");
    maps.dir.write("far.obj", "v 0 0 0\nv 64 6333333333333333333333333333333333 0\nv 0 64 0\nv 64 64 0\n"
                              "f 1 3 4\nf -4 -3 -1\n");
    ConsoleLines console;
    std::unique_ptr<QTE_Document> imported = maps.NewDocument();
    ASSERT_TRUE(imported->LoadFromFile(path.c_str(), serializer));

    const std::vector<QTE_BrushObject*> brushes = Brushes(*imported);
    ASSERT_EQ(brushes.size(), 1u);
    ASSERT_EQ(brushes[0]->m_Faces.count, 4u);
    for (const QTE_MapFace* face : brushes[0]->m_Faces)
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            const Vector& p = face->m_pVertices[i];
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_LE(std::fabs(p.y), 64);
        }
    EXPECT_TRUE(console.Contains("QTE_SerializeHelper::LoadFaces(): фейс 1 пропущен: точка вне мира"));
}
} // namespace
