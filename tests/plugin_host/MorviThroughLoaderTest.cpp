// The Quake map plug-in as the editor runs it: loaded by the loader from the program folder, a map
// exported from a document and imported into another through its serializer.

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "tests/plugin_host/BuiltPluginFixture.h"

namespace
{
constexpr uint32_t MORVI_UID = 197029475;

class MorviThroughLoader : public BuiltPluginFixture
{
};

// The format keeps no texture axes: they come back from each face's plane, which for axis-aligned faces
// gives the world axes the editor gave them; shifts are written as they are. (The reader divides the
// axes by the scales, so only unit scales come back as they were.)
TEST_F(MorviThroughLoader, ExportThenImportKeepsBoundsAndTheAxesOfAxisAlignedFaces)
{
    QTE_Serializer* serializer = LoadBuilt("Morvi", MORVI_UID);
    ASSERT_NE(serializer, nullptr);
    std::unique_ptr<QTE_Document> document = maps.NewDocument();
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 32, 16), "BRICK");
    MapDocumentFixture::AddBox(document.get(), Vector(-128.5f, 40, -8), Vector(-96, 72.25f, 120), "+0BUTTON");
    MapDocumentFixture::AddBox(document.get(), Vector(200, -300, 0), Vector(264, -236, 8), "*WATER0");
    // The world axes of each face's plane, as the editor's texture reset gives them.
    for (QTE_BrushObject* brush : Brushes(*document))
        for (QTE_MapFace* face : brush->m_Faces)
            face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
    qte_face_texinfo_s& shifted = Brushes(*document)[1]->m_Faces[4]->m_TexInfo;
    shifted.uShift = 8;
    shifted.vShift = -4.5f;
    const std::string path = maps.dir.file("quake.map");
    ASSERT_TRUE(document->ExportToFile(path.c_str(), serializer));

    std::unique_ptr<QTE_Document> loaded = maps.NewDocument();
    ASSERT_TRUE(loaded->LoadFromFile(path.c_str(), serializer));
    ExpectSameBrushes(*document, *loaded, 1e-4f);
}
} // namespace
