/*
 * Checks the document snapshot: the byte layout of a snapshot taken of one box, what reverting
 * brings back and what it leaves in place, the two console commands, and the low-level stream
 * readers behind the snapshot. Each fixture test sets up the quick serializer and points the
 * active-document query at its own document through a global, then undoes both in reverse order.
 * The console commands act on whatever that query returns, so setting the global to null makes
 * them act on no document.
 */
#include "persistence/DocumentSnapshot.h"

#include "core/ActiveDocument.h"
#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/TerrainBrush.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/MapDocumentFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A parent sees the low 8 bits of the exit code 666.

std::string KeyValue(const QTE_Entity* entity, const char* key)
{
    int index = entity->FindKey(key);
    return index < 0 ? std::string("<none>") : std::string(entity->m_Keys[index].value);
}

const uint8_t* BytesOf(const qteDocumentSnapshot_s* snapshot)
{
    // The snapshot's bytes follow its header in the same block, so one element past the header is
    // the first byte of data.
    return reinterpret_cast<const uint8_t*>(snapshot + 1);
}

// The query lambda captures nothing, so it reads the current document from here; a test can set it
// to null to leave no active document.
QTE_Document* g_snapshotDocument = nullptr;

class DocumentSnapshot : public ::testing::Test
{
protected:
    DocumentSnapshot() : document(maps.NewDocument())
    {
        QTE_InitQuickSerializer();
        g_snapshotDocument = document.get();
        // Each console command and snapshot call that asks for the active document gets this
        // fixture's document.
        QTE_SetActiveDocumentQuery([] { return g_snapshotDocument; });
    }
    ~DocumentSnapshot() override
    {
        // Clears the query before the serializer is freed so that nothing later reaches a document
        // this fixture is about to destroy.
        QTE_SetActiveDocumentQuery(nullptr);
        QTE_FreeQuickSerializer();
    }

    MapDocumentFixture maps;
    std::unique_ptr<QTE_Document> document;
    // Collects console output for the checks in the console-command test.
    ConsoleLines console;
};

TEST_F(DocumentSnapshot, OneCubeGivesTheBrushSectionOfTheFormulaThenTheEntities)
{
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 64, 64), "BRICK");
    QTE_TakeDocumentSnapshot(document.get(), "куб");

    ASSERT_EQ(document->m_Snapshots.count, 1u);
    const qteDocumentSnapshot_s* snapshot = document->m_Snapshots[0];
    EXPECT_STREQ(snapshot->name, "куб");
    // Worked through with a five-letter texture name: each face takes 4+4+5+1+2+44+4×28 = 172
    // bytes; six faces take 1032; adding 12+2 gives 1046 for the brush; with the 1-byte tag and
    // 4-byte count in front, the entity section starts at offset 1051.
    const size_t brushSection = 1 + 4 + (12 + 2 + 6 * (4 + 4 + strlen("BRICK") + 1 + 2 + 44 + 4 * 28));
    ASSERT_GT(static_cast<size_t>(snapshot->size), brushSection + 5);
    const uint8_t* bytes = BytesOf(snapshot);
    // A tag byte of 1 opens the brush section, and a 32-bit brush count follows it.
    EXPECT_EQ(bytes[0], 1);
    int32_t count = 0;
    memcpy(&count, bytes + 1, 4);
    EXPECT_EQ(count, 1);
    // A tag byte of 4 at the computed offset proves the brush section's length matches the formula
    // exactly.
    EXPECT_EQ(bytes[brushSection], 4);
    memcpy(&count, bytes + brushSection + 1, 4);
    EXPECT_EQ(count, 1); // the world entity
}

TEST_F(DocumentSnapshot, RevertBringsBrushesAndEntitiesBackAndKeepsWorldTerrainAndGroups)
{
    QTE_BrushObject* box = MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 32, 16));
    // 40000 does not fit in 16 signed bits, which is why the value read back after the revert is
    // 40000 − 65536 = −25536.
    box->m_Faces[0]->m_TexInfo.lightmapScale = 40000;
    box->m_Faces[1]->m_TexInfo.uScale = 0.5f;
    QTE_Entity* light = MapDocumentFixture::AddEntity(document.get(), "light", Vector(8, 16, 24));
    light->AppendKey("_light", "255 255 128 200", nullptr);
    QTE_ObjectGroup* group = MapDocumentFixture::AddGroup(document.get(), "стены", nullptr, {box});
    auto* terrain = new QTE_TerrainBrush;
    document->AddTerrainBrush(terrain);
    QTE_Entity* world = document->m_pWorldspawn;
    world->AppendKey("wad", "halflife.wad", nullptr);
    // Everything after this call is a change that the revert should undo, apart from the world
    // entity object itself, the terrain and the group.
    QTE_TakeDocumentSnapshot(document.get(), "до");
    const Vector colour = box->m_vColor; // the group's, once it joined
    const std::string origin = KeyValue(light, "origin");

    // Changes after the snapshot that the revert undoes.
    world->m_Keys.clear();
    world->AppendKey("message", "после", nullptr);
    MapDocumentFixture::AddBox(document.get(), Vector(100, 0, 0), Vector(108, 8, 8));
    document->RemoveObject(light);
    box->Move(Vector(512, 0, 0));

    QTE_RevertDocumentSnapshot(document.get(), 0);
    // Reverting consumes the snapshot, so the list becomes empty.
    EXPECT_EQ(document->m_Snapshots.count, 0u);

    EXPECT_EQ(document->m_pWorldspawn, world);
    EXPECT_EQ(KeyValue(world, "wad"), "halflife.wad");
    EXPECT_EQ(KeyValue(world, "message"), "<none>");
    ASSERT_EQ(document->m_TerrainBrushes.count, 1u);
    EXPECT_EQ(document->m_TerrainBrushes[0], terrain);
    ASSERT_EQ(document->m_Groups.count, 1u);
    EXPECT_EQ(document->m_Groups[0], group);
    // The group object survives, but its membership does not: the restored brush comes back
    // outside any group while still having the group's colour.
    EXPECT_EQ(group->m_Objects.count, 0u);

    std::vector<QTE_BrushObject*> brushes = MapDocumentFixture::BrushesOf(document.get());
    ASSERT_EQ(brushes.size(), 1u);
    QTE_BrushObject* back = brushes[0];
    EXPECT_EQ(back->m_pParentGroup, nullptr);
    EXPECT_EQ(back->m_vColor.x, colour.x);
    EXPECT_EQ(back->m_vColor.y, colour.y);
    // The box moved by 512 comes back with its original extents, 64 along x and 16 along z.
    EXPECT_EQ(back->m_Bounds.maxs.x, 64.0f);
    EXPECT_EQ(back->m_Bounds.maxs.z, 16.0f);
    ASSERT_EQ(back->m_Faces.count, 6u);
    EXPECT_EQ(back->m_Faces[0]->m_TexInfo.lightmapScale, 40000 - 65536);
    EXPECT_EQ(back->m_Faces[1]->m_TexInfo.uScale, 0.5f);
    EXPECT_STREQ(back->m_Faces[0]->m_TexInfo.name, "BRICK");
    EXPECT_EQ(back->m_Faces[0]->m_pOwner, back);
    EXPECT_EQ(back->m_Faces[0]->m_iVertexCount, 4);

    ASSERT_EQ(document->m_Entities.count, 2u);
    // Index 0 is the world entity, so the restored light is the second entity.
    QTE_Entity* lightBack = document->m_Entities[1];
    ASSERT_NE(lightBack->m_pClass, nullptr);
    EXPECT_STREQ(lightBack->m_pClass->m_szName, "light");
    EXPECT_EQ(KeyValue(lightBack, "_light"), "255 255 128 200");
    EXPECT_EQ(KeyValue(lightBack, "origin"), origin);
    EXPECT_EQ(lightBack->BoundsCentre().y, 16.0f);
    // The class comes back as a pointer to its descriptor rather than as a "classname" key.
    EXPECT_EQ(KeyValue(lightBack, "classname"), "<none>");
}

TEST_F(DocumentSnapshot, ConsoleCommandsTakeTwiceAndRevertTheOldest)
{
    // With no snapshot taken yet, the revert command is a no-op and must not fail.
    ConExecuteLine("test_qsr"); // no snapshot yet: nothing
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8));
    ConExecuteLine("test_qs");
    // 1,060 bytes of the brush and the world entity's.
    EXPECT_TRUE(console.Contains("1 kb"));
    MapDocumentFixture::AddBox(document.get(), Vector(16, 0, 0), Vector(24, 8, 8));
    ConExecuteLine("test_qs");
    ASSERT_EQ(document->m_Snapshots.count, 2u);
    const qteDocumentSnapshot_s* second = document->m_Snapshots[1];
    // The console command always names its snapshots with this fixed name.
    EXPECT_STREQ(second->name, "Тест");

    // The revert command takes the oldest snapshot, index 0, which holds only the first box, and
    // removes it, so the second snapshot moves to index 0.
    ConExecuteLine("test_qsr");
    EXPECT_EQ(MapDocumentFixture::BrushesOf(document.get()).size(), 1u);
    ASSERT_EQ(document->m_Snapshots.count, 1u);
    EXPECT_EQ(document->m_Snapshots[0], second);

    g_snapshotDocument = nullptr;
    // With no active document, neither command changes the snapshot list.
    ConExecuteLine("test_qs");
    ConExecuteLine("test_qsr");
    EXPECT_EQ(document->m_Snapshots.count, 1u);
}

TEST_F(DocumentSnapshot, ACutStreamEndsTheRevertWithWhatWasComplete)
{
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8));
    MapDocumentFixture::AddBox(document.get(), Vector(16, 0, 0), Vector(24, 8, 8));
    // An empty name is accepted.
    QTE_TakeDocumentSnapshot(document.get(), "");
    // Inside the second brush's faces.
    document->m_Snapshots[0]->size -= 300;
    QTE_RevertDocumentSnapshot(document.get(), 0);
    // Reading stops at the cut, keeping the first brush, which was read completely, and dropping
    // the partial one.
    EXPECT_EQ(MapDocumentFixture::BrushesOf(document.get()).size(), 1u);
}

// A texture name is read into a buffer of 256: a name of 256 characters, or one that runs off the
// stream's end, ends the program.
TEST(DocumentSnapshotStreamDeathTest, AStringTooLongForItsBufferIsFatal)
{
    // The fast style forks without re-running the test, which is enough here because only a single
    // read runs in the child.
    GTEST_FLAG_SET(death_test_style, "fast");
    AppDirectoryScope app;
    const std::string fits(255, 'a');
    const std::string tooLong(256, 'a');
    char name[256];

    // 255 characters plus the terminator exactly fill the 256-byte buffer.
    DS_SetReadData(fits.c_str(), fits.size() + 1);
    DS_ReadNTString(name, sizeof(name));
    EXPECT_EQ(std::string(name), fits);
    EXPECT_TRUE(DS_AtEnd(1));

    DS_SetReadData(tooLong.c_str(), tooLong.size() + 1);
    EXPECT_EXIT(DS_ReadNTString(name, sizeof(name)), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT),
                "");
    // Without a terminator inside the data, the read would run past the end.
    DS_SetReadData(fits.c_str(), fits.size());
    EXPECT_EXIT(DS_ReadNTString(name, sizeof(name)), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT),
                "");
    // Detaches the reader from the strings, which go out of scope when this test ends.
    DS_SetReadData(nullptr, 0);
}

TEST(DocumentSnapshotStream, AShortReadLeavesTargetAndPosition)
{
    const uint8_t bytes[3] = {7, 1, 2};
    DS_SetReadData(bytes, sizeof(bytes));
    uint8_t command = 0;
    int32_t value = 99;
    // Takes the first byte, leaving two bytes, which is too few for a 32-bit read.
    EXPECT_TRUE(DS_ReadByte(&command));
    EXPECT_FALSE(DS_ReadInt(&value));
    // The failed read leaves both the target and the read position untouched.
    EXPECT_EQ(value, 99);
    int16_t pair = 0;
    EXPECT_TRUE(DS_ReadShort(&pair));
    // The bytes 1 and 2 are read low byte first, giving 0x0201.
    EXPECT_EQ(pair, 0x0201);
    DS_SetReadData(nullptr, 0);
}
} // namespace
