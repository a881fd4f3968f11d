// The Valve-220 map plug-in as the editor runs it: loaded by the loader from the program folder, its
// serializer found by identity, maps exported from and imported into documents through the serialize
// helper.

#include "core/DocTexture.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "tests/support/FileContents.h"

#include <csignal>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr uint32_t DOSTREL_UID = 182017184;

// The keys with a value: the format writes no empty value.
std::map<std::string, std::string> KeysOf(const QTE_Entity* entity)
{
    std::map<std::string, std::string> keys;
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
        if (key.value[0])
            keys[key.key] = key.value;
    return keys;
}

class DostrelThroughLoader : public BuiltPluginFixture
{
protected:
    void SetUp() override
    {
        serializer = LoadBuilt("Dostrel", DOSTREL_UID);
        ASSERT_NE(serializer, nullptr);
        document = maps.NewDocument();
    }

    // Two world brushes (one with turned, shifted and scaled texture axes and off-grid corners), a door
    // of one brush and a light.
    void BuildMap()
    {
        QTE_Document* doc = document.get();
        QTE_BrushObject* box = MapDocumentFixture::AddBox(doc, Vector(0, 0, 0), Vector(64, 32, 16), "BRICK");
        qte_face_texinfo_s& turned = box->m_Faces[2]->m_TexInfo;
        turned.uAxis = Vector(0.8660254f, 0.5f, 0);
        turned.vAxis = Vector(0, 0, -1);
        turned.uShift = 12.5f;
        turned.vShift = -3.25f;
        turned.uScale = 0.5f;
        turned.vScale = 2;
        turned.rotation = 30;
        MapDocumentFixture::AddBox(doc, Vector(128.5f, -16.25f, 0), Vector(192.125f, 64, 32.75f), "{FENCE");
        QTE_BrushObject* leaf =
            MapDocumentFixture::AddBox(doc, Vector(100, 0, 0), Vector(108, 64, 96), "DOOR");
        QTE_Entity* door = MapDocumentFixture::AddEntity(doc, "func_door", Vector(0, 0, 0));
        door->SetKeyValue(door->FindKey("speed"), "250");
        door->AppendKey("targetname", "дверь_1", nullptr);
        door->AddObject(leaf);
        leaf->m_pParentGroup = door;
        QTE_Entity* light = MapDocumentFixture::AddEntity(doc, "light", Vector(32, -48, 80));
        light->SetKeyValue(light->FindKey("light"), "300");
        doc->m_pWorldspawn->AppendKey("skyname", "desert", nullptr);
    }

    QTE_Serializer* serializer = nullptr;
    std::unique_ptr<QTE_Document> document;
};

TEST_F(DostrelThroughLoader, RoundTripKeepsBoundsTextureFieldsAndKeys)
{
    BuildMap();
    const std::string path = maps.dir.file("round.map");
    ASSERT_TRUE(document->ExportToFile(path.c_str(), serializer));
    std::unique_ptr<QTE_Document> loaded = maps.NewDocument();
    ASSERT_TRUE(loaded->LoadFromFile(path.c_str(), serializer));

    ExpectSameBrushes(*document, *loaded, 1e-3f);

    // The world's own keys come back beside the format's "wad" and "mapversion".
    std::map<std::string, std::string> world = KeysOf(loaded->m_pWorldspawn);
    EXPECT_EQ(world["mapversion"], "220");
    world.erase("wad");
    world.erase("mapversion");
    EXPECT_EQ(world, KeysOf(document->m_pWorldspawn));
    for (const char* className : {"func_door", "light"})
    {
        const QTE_Entity* a = FindEntity(*document, className);
        const QTE_Entity* z = FindEntity(*loaded, className);
        ASSERT_NE(z, nullptr) << className;
        EXPECT_EQ(KeysOf(z), KeysOf(a)) << className;
    }
    const QTE_Entity* door = FindEntity(*loaded, "func_door");
    ASSERT_EQ(door->m_Objects.count, 1u);
    EXPECT_EQ(door->m_Objects[0], Brushes(*loaded)[2]);
    ExpectNear(FindEntity(*loaded, "light")->BoundsCentre(), Vector(32, -48, 80), 1e-3f);
}

// Without a texture catalogue every face keeps the name it was given: in the exported text and in the
// map imported from it, drawn with the missing-texture picture.
TEST_F(DostrelThroughLoader, TexturesMissingFromTheCatalogueKeepTheirNames)
{
    BuildMap();
    const std::string path = maps.dir.file("names.map");
    ASSERT_TRUE(document->ExportToFile(path.c_str(), serializer));
    const std::string text = ReadWholeFile(path);
    for (const char* name : {" BRICK ", " {FENCE ", " DOOR "})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("EMO"), std::string::npos);

    std::unique_ptr<QTE_Document> loaded = maps.NewDocument();
    ASSERT_TRUE(loaded->LoadFromFile(path.c_str(), serializer));
    std::vector<std::string> names;
    for (const QTE_BrushObject* brush : Brushes(*loaded))
    {
        ASSERT_EQ(brush->m_Faces.count, 6u);
        names.emplace_back(brush->m_Faces[0]->m_pTexture->m_pTexture->name);
        for (const QTE_MapFace* face : brush->m_Faces)
        {
            EXPECT_STREQ(face->m_pTexture->m_pTexture->name, names.back().c_str());
            EXPECT_EQ(face->m_pTexture->Picture(), &maps.emo);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"BRICK", "{FENCE", "DOOR"}));
}

// A write cut short by the file size limit fails as a whole: the old map stays, and the export reports
// failure. The child process takes the limit, so the test process keeps its own.
TEST_F(DostrelThroughLoader, AWriteCutShortKeepsTheOldMapAndFails)
{
    const std::string path = maps.dir.file("kept.map");
    ASSERT_TRUE(document->ExportToFile(path.c_str(), serializer));
    const std::string old = ReadWholeFile(path);
    BuildMap();
    for (int i = 0; i < 20; ++i)
        MapDocumentFixture::AddBox(document.get(), Vector(i * 64.f, 256, 0), Vector(i * 64.f + 32, 288, 64));

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(document->ExportToFile(path.c_str(), serializer) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut write was reported as written";
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_FALSE(maps.dir.exists("kept.map.tmp"));

    // Without the limit the same map is written.
    ASSERT_TRUE(document->ExportToFile(path.c_str(), serializer));
    EXPECT_GT(ReadWholeFile(path).size(), 1024u);
}
} // namespace
