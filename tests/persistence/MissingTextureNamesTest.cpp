// Faces whose texture names the catalogue lacks keep those names through a save and reopen, copy and
// paste and the undo snapshots, with a texture plug-in bound or without one; each name is drawn with the
// missing-texture picture.
#include "core/ActiveDocument.h"
#include "core/DocTexture.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "persistence/ClipboardProxy.h"
#include "persistence/DocumentSnapshot.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/StringClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The query lambda captures nothing, so it reads the active document from here; the paste test
// switches it to the document being pasted into.
QTE_Document* g_namesDocument = nullptr;

// AddBoxes uses this order, and the expected name lists that SixOfEach builds follow it.
const char* const BOX_NAMES[] = {"BRICK", "sky_desert", "{FENCE"};

// The texture name of every brush face, then of every terrain face, in document order.
std::vector<std::string> FaceTextureNames(QTE_Document* document)
{
    std::vector<std::string> names;
    for (const QTE_BrushObject* brush : MapDocumentFixture::BrushesOf(document))
    {
        for (const QTE_MapFace* face : brush->m_Faces)
            names.emplace_back(face->m_pTexture->m_pTexture->name);
    }
    for (QTE_SelectableObject* object : document->m_TerrainBrushes)
    {
        for (const QTE_TerrainFace* face : static_cast<QTE_TerrainBrush*>(object)->m_pFaces)
        {
            // Only terrain faces that exist and have a texture add a name.
            if (face && face->m_pTexture)
                names.emplace_back(face->m_pTexture->m_pTexture->name);
        }
    }
    return names;
}

std::vector<std::string> SixOfEach(std::initializer_list<const char*> names)
{
    std::vector<std::string> faces;
    for (const char* name : names)
        faces.insert(faces.end(), 6, name);
    return faces;
}

// The parameter: whether the documents have a texture plug-in. Its catalogue is empty, since no plug-in
// services are installed.
class MissingTextureNames : public ::testing::TestWithParam<bool>
{
protected:
    MissingTextureNames() : document(NewMap()), proxy(&clipboard)
    {
        QTE_InitQuickSerializer();
        g_namesDocument = document.get();
        QTE_SetActiveDocumentQuery([] { return g_namesDocument; });
    }
    ~MissingTextureNames() override
    {
        QTE_SetActiveDocumentQuery(nullptr);
        QTE_FreeQuickSerializer();
    }

    std::unique_ptr<QTE_Document> NewMap()
    {
        std::unique_ptr<QTE_Document> map = maps.NewDocument();
        // Every document from here, including reopened and pasted-into ones, gets the same plug-in
        // binding, so both sides of each round trip match the parameter.
        if (GetParam())
            map->m_pTexturePlugin = reinterpret_cast<QTE_BasicPlugin*>(&catalogueStandIn);
        return map;
    }

    // One box for each name.
    void AddBoxes()
    {
        float x = 0;
        for (const char* name : BOX_NAMES)
        {
            MapDocumentFixture::AddBox(document.get(), Vector(x, 0, 0), Vector(x + 32, 32, 32), name);
            // Boxes 32 wide placed 64 apart, at x = 0, 64 and 128, never touch.
            x += 64;
        }
    }

    // Each face drawn with the missing-texture picture and its size.
    void ExpectDrawnWithMissingPicture(QTE_Document* map)
    {
        for (const QTE_BrushObject* brush : MapDocumentFixture::BrushesOf(map))
        {
            for (const QTE_MapFace* face : brush->m_Faces)
            {
                EXPECT_EQ(face->m_pTexture->Picture(), &maps.emo) << face->m_pTexture->m_pTexture->name;
                // Only the picture is shared; each face keeps its own texture record, so its name
                // is not replaced by the picture's.
                EXPECT_NE(face->m_pTexture->m_pTexture, &maps.emo);
            }
        }
    }

    MapDocumentFixture maps;
    int catalogueStandIn = 0;
    std::unique_ptr<QTE_Document> document;
    StringClipboard clipboard;
    // Declared after the clipboard, so the clipboard already exists when the proxy is given its
    // address.
    QTE_ClipboardProxy proxy;
    ConsoleLines console;
};

TEST_P(MissingTextureNames, SaveAndReopenKeepEveryFaceName)
{
    AddBoxes();
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    box->m_vMins = Vector(0, 128, 0);
    box->m_vMaxs = Vector(256, 384, 64);
    // The gizmo's region, 256 by 256 by 64, becomes a terrain brush whose six faces all carry
    // GRASS.
    document->AddTerrainBrush(QTE_TerrainBrush::CreateFromGizmo(box, document->UseTextureByName("GRASS")));
    const std::vector<std::string> expected = SixOfEach({"BRICK", "sky_desert", "{FENCE", "GRASS"});
    ASSERT_EQ(FaceTextureNames(document.get()), expected);

    const std::string path = maps.dir.file("kept.tqm");
    ASSERT_TRUE(document->SaveToFile(path.c_str(), nullptr));
    std::unique_ptr<QTE_Document> reopened = NewMap();
    ASSERT_TRUE(reopened->LoadFromFile(path.c_str(), nullptr));

    EXPECT_EQ(FaceTextureNames(reopened.get()), expected);
    ExpectDrawnWithMissingPicture(reopened.get());
    // One registry entry for each name, owned by the document.
    EXPECT_EQ(reopened->m_Textures.size(), 4u);
}

TEST_P(MissingTextureNames, ANameInAnotherCaseIsTheSameTexture)
{
    QTE_DocTexture* brick = document->UseTextureByName("BRICK");
    // The lookup ignores case, and finding an existing texture does not add a registry entry.
    EXPECT_EQ(document->GetTextureByName("brick"), brick);
    EXPECT_NE(document->UseTextureByName("BRICK2"), brick);
    EXPECT_EQ(document->m_Textures.size(), 2u);
}

TEST_P(MissingTextureNames, CopyAndPasteKeepEveryFaceName)
{
    AddBoxes();
    for (QTE_BrushObject* brush : MapDocumentFixture::BrushesOf(document.get()))
    {
        // Each brush is both flagged and listed as selected before the copy.
        brush->m_bSelected = true;
        document->m_Selection.push_back(brush);
    }
    proxy.Copy(document.get());
    std::unique_ptr<QTE_Document> other = NewMap();
    // Parsing pastes into the active document, so the query must return the new document first.
    g_namesDocument = other.get();
    ASSERT_TRUE(proxy.ParseText(clipboard.text.c_str()));

    EXPECT_EQ(FaceTextureNames(other.get()), SixOfEach({"BRICK", "sky_desert", "{FENCE"}));
    ExpectDrawnWithMissingPicture(other.get());
    // Restores the global so it does not point at the new document, which is destroyed at the end
    // of this test.
    g_namesDocument = document.get();
}

TEST_P(MissingTextureNames, RevertingASnapshotKeepsEveryFaceName)
{
    AddBoxes();
    QTE_TakeDocumentSnapshot(document.get(), "коробки");
    // This later box must be gone after the revert, leaving only the three boxes' names.
    MapDocumentFixture::AddBox(document.get(), Vector(0, 256, 0), Vector(32, 288, 32), "LATER");
    QTE_RevertDocumentSnapshot(document.get(), 0);

    EXPECT_EQ(FaceTextureNames(document.get()), SixOfEach({"BRICK", "sky_desert", "{FENCE"}));
    ExpectDrawnWithMissingPicture(document.get());
}

INSTANTIATE_TEST_SUITE_P(TexturePlugin, MissingTextureNames, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Bound" : "None"; });
} // namespace
