/*
 * These tests cover the document's bookkeeping, using the document, storage stub, window stub and
 * helpers that DocumentFixture supplies. A bare QTE_Document starts with a fixed block of editor
 * objects whose ids run from 1. MakeMap then adds the world entity and the cull tree, and each
 * later object, group or texture request is checked against the lists, counters and state the
 * document keeps. The tests also follow the modified state through changes, saves, exports and
 * loads, and check how removals clean up the selection, groups and gizmo handles.
 */
#include "tests/document/DocumentFixture.h"

#include "core/AsyncTexLoader.h"
#include "core/EditorOptions.h"
#include "core/TextureImageAccess.h"
#include "document/BoxGizmo.h"
#include "document/CullTree.h"
#include "document/EditorHandles.h"
#include "document/Entity.h"
#include "document/Gizmo3D.h"
#include "document/ObjectGroup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class DocumentTest : public ::testing::Test, public DocumentFixture
{
};
} // namespace

TEST_F(DocumentTest, NewDocumentHoldsItsEditorObjectsWithIdsFromOne)
{
    // Built directly rather than through MakeMap, so no map exists yet and m_bReady stays false,
    // as the last check expects.
    QTE_Document document;
    // The expected ids fit vertex and edge handles created in pairs after the first 13 objects:
    // vertex[i] = 14 + 2i and edge[i] = 15 + 2i, so edge[255] is 525 and 13 + 2 × 256 = 525.
    ASSERT_EQ(document.m_Objects.count, 525u);
    // Ids are the list index plus one, so id 0 never names an editor object.
    for (uint32_t i = 0; i < document.m_Objects.count; ++i)
    {
        EXPECT_EQ(document.m_Objects[i]->m_iObjectId, static_cast<int32_t>(i + 1));
        EXPECT_EQ(document.m_Objects[i]->Role(), RO_EDITOR_OBJECT);
        EXPECT_EQ(document.m_Objects[i]->m_pDocument, &document);
    }
    // The box gizmo comes first with its nine handles.
    for (int i = 0; i < QTE_BoxGizmo::HANDLE_COUNT; ++i)
        EXPECT_EQ(document.m_pBoxGizmo->m_Handles[i]->m_iObjectId, i + 1);
    EXPECT_EQ(document.m_pGenericHandles[0]->m_iObjectId, 10);
    EXPECT_EQ(document.m_pGenericHandles[1]->m_iObjectId, 11);
    EXPECT_EQ(document.m_pClickFrame->m_iObjectId, 12);
    EXPECT_EQ(document.m_p3DGizmo->m_iObjectId, 13);
    EXPECT_EQ(document.m_pVertexHandles[0]->m_iObjectId, 14);
    EXPECT_EQ(document.m_pEdgeHandles[0]->m_iObjectId, 15);
    EXPECT_EQ(document.m_pEdgeHandles[255]->m_iObjectId, 525);
    EXPECT_FALSE(document.m_pGenericHandles[0]->m_bVisible);
    EXPECT_EQ(document.m_pGenericHandles[1]->BoundsCentre(), Vector(450, 10, 0));
    EXPECT_TRUE(document.m_pClickFrame->m_bVisible);
    EXPECT_FALSE(document.m_pVertexHandles[7]->m_bVisible);
    // The box's nine handles, the two generic handles and the 3D gizmo are gizmo handles.
    EXPECT_EQ(document.m_GizmoHandles.count, 12u);
    // A fresh document counts as never saved rather than unmodified; only a successful save moves
    // it on.
    EXPECT_EQ(document.m_iModified, DOC_NEW);
    EXPECT_FALSE(document.m_bReady);
}

TEST_F(DocumentTest, NewMapAddsTheWorldEntityWhenTheClassesDefineIt)
{
    MakeMap();
    EXPECT_TRUE(document->m_bReady);
    ASSERT_NE(document->m_pCullTree, nullptr);
    // The world entity takes 526, the first id after the 525 editor objects.
    EXPECT_EQ(document->m_pWorldspawn->m_iObjectId, 526);
    EXPECT_EQ(document->m_Entities.count, 1u);
    EXPECT_EQ(document->m_pWorldspawn->m_pDocument, document.get());
    // No holder nodes means the world entity is not linked into the cull tree, and it is also
    // hidden.
    EXPECT_TRUE(document->m_pWorldspawn->m_HolderNodes.empty());
    EXPECT_FALSE(document->m_pWorldspawn->m_bVisible);
}

TEST_F(DocumentTest, NewMapWithoutWorldClassLeavesTheWorldEntityOutOfTheLists)
{
    // A class list with no world class: the world entity still exists and points at the document,
    // but it is counted in neither the object nor the entity list.
    MakeMap("@PointClass = info_player_start : \"Start\" []\n");
    EXPECT_EQ(document->m_Objects.count, 525u);
    EXPECT_EQ(document->m_Entities.count, 0u);
    EXPECT_EQ(document->m_pWorldspawn->m_pDocument, document.get());
}

TEST_F(DocumentTest, ModifiedStateFollowsChangesAndSuccessfulSavesOfTheMapsOwnFile)
{
    MakeMap();
    AddBrush();
    // While the map is DOC_NEW, edits do not turn it into DOC_MODIFIED.
    EXPECT_EQ(document->m_iModified, DOC_NEW) << "a new map stays new when it changes";

    // The storage stub's flag decides whether the next save, export or load reports success.
    storage.succeed = false;
    EXPECT_FALSE(document->SaveToFile("/tmp/map.tqm", nullptr));
    EXPECT_EQ(document->m_iModified, DOC_NEW) << "a failed save leaves the map unsaved";
    storage.succeed = true;
    EXPECT_TRUE(document->ExportToFile("/tmp/map.map", nullptr));
    EXPECT_EQ(document->m_iModified, DOC_NEW) << "an export is no save";
    // An export still writes through storage, to the path it was given.
    EXPECT_EQ(storage.lastPath, "/tmp/map.map");

    EXPECT_TRUE(document->SaveToFile("/tmp/map.tqm", nullptr));
    // Only a successful save of the map's own file moves the state to DOC_UNMODIFIED, and a later
    // export keeps it there.
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);
    EXPECT_TRUE(document->ExportToFile("/tmp/map.map", nullptr));
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);

    PlainBrush* brush = AddBrush();
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
    storage.succeed = false;
    EXPECT_FALSE(document->SaveToFile("/tmp/map.tqm", nullptr));
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);

    storage.succeed = true;
    EXPECT_TRUE(document->SaveToFile("/tmp/map.tqm", nullptr));
    // A removal after a save counts as a change, just as an addition does.
    document->RemoveObject(brush);
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
}

TEST_F(DocumentTest, LoadKeepsThePathAndShowsTheFileName)
{
    MakeMap();
    storage.succeed = false;
    // A failed load leaves both the state and the stored path untouched.
    EXPECT_FALSE(document->LoadFromFile("/maps/room.tqm", nullptr));
    EXPECT_EQ(document->m_iModified, DOC_NEW);
    EXPECT_STREQ(document->m_szPath, "");

    storage.succeed = true;
    EXPECT_TRUE(document->LoadFromFile("/maps/room.tqm", nullptr));
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);
    EXPECT_STREQ(document->m_szPath, "/maps/room.tqm");
    // The document keeps the full path, while the window is given only the part after the last
    // slash.
    EXPECT_EQ(window.fileName, "room.tqm");
}

TEST_F(DocumentTest, WireframeColourComesFromTheTableByIdModuloItsLength)
{
    const QTE_Color3 colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Table entries are bytes that the document scales to 0..1, so 255 becomes 1 in m_vColor.
    QTE_SetWireframeColors(colors, 4);
    MakeMap();
    // Ids 527 onwards: 528 and 532 are multiples of 4.
    AddBrush();
    PlainBrush* second = AddBrush();
    AddBrush();
    AddBrush();
    AddBrush();
    PlainBrush* sixth = AddBrush();
    EXPECT_EQ(second->m_iObjectId, 528);
    EXPECT_EQ(second->m_vColor, Vector(1, 0, 0));
    EXPECT_EQ(sixth->m_vColor, Vector(1, 0, 0));

    // An empty table leaves the colour as it is instead of dividing by zero.
    QTE_SetWireframeColors(nullptr, 0);
    // With the table empty, the brush keeps its default colour of zero.
    PlainBrush* uncoloured = AddBrush();
    EXPECT_EQ(uncoloured->m_vColor, Vector(0, 0, 0));

    EditorOptions.m_bContrastBrushColors = true;
    EditorOptions.GridOptions.m_cViewportBackground2D = {255, 0, 255};
    // With contrast on and a magenta 2D background, the brush comes out green even though the
    // table is empty.
    EXPECT_EQ(AddBrush()->m_vColor, Vector(0, 1, 0));
}

TEST_F(DocumentTest, LevelObjectsGoIntoTheCullTreeAndAskForARedraw)
{
    MakeMap();
    int redraws = window.redraws;
    PlainBrush* brush = AddBrush();
    // Each added level object asks the window for exactly one redraw.
    EXPECT_EQ(window.redraws, redraws + 1);
    EXPECT_EQ(brush->m_HolderNodes.size(), 8u) << "a box around the origin meets eight leaves";

    // An entity with a member brush is a brush entity, drawn through its brushes.
    auto* brushEntity = new QTE_Entity;
    // The member lives on the stack, so it is taken back out before the entity is removed and the
    // test ends.
    PlainBrush member;
    brushEntity->AddObject(&member);
    ASSERT_EQ(brushEntity->PointKind(), QTE_Entity::BRUSH_ENTITY);
    document->AddEntity(brushEntity);
    brushEntity->RemoveObject(&member);
    // After losing its only brush, the entity is expected to sit in no cull tree node of its own.
    EXPECT_TRUE(brushEntity->m_HolderNodes.empty());
    EXPECT_EQ(document->m_Entities.count, 2u);

    document->RemoveObject(brush);
    // With its only brush gone, the tree keeps no subtrees.
    EXPECT_EQ(document->m_pCullTree->m_iSubtreeCount, 0);
    document->RemoveEntity(brushEntity);
    EXPECT_EQ(document->m_Entities.count, 1u);
}

TEST_F(DocumentTest, RemovedObjectsLeaveTheSelectionAndTheBoxFollows)
{
    MakeMap();
    PlainBrush* a = AddBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    PlainBrush* b = AddBrush(Vector(32, 0, 0), Vector(64, 16, 16));
    Select(a);
    Select(b);
    QTE_BoxGizmo* gizmo = document->m_pBoxGizmo;
    // With both brushes selected, the box spans their union, so its maxs are b's corner.
    EXPECT_EQ(gizmo->m_vMaxs, Vector(64, 16, 16));

    document->RemoveObject(b);
    ASSERT_EQ(document->m_Selection.count, 1u);
    EXPECT_EQ(document->m_Selection[0], a);
    // Removing one selected object refits the box to what is left, here a's own bounds.
    EXPECT_TRUE(gizmo->IsVisible());
    EXPECT_EQ(gizmo->m_vMins, Vector(0, 0, 0));
    EXPECT_EQ(gizmo->m_vMaxs, Vector(16, 16, 16));

    document->RemoveObject(a);
    EXPECT_EQ(document->m_Selection.count, 0u);
    EXPECT_FALSE(gizmo->IsVisible());
    // Once the selection is empty, both the box gizmo and the click frame are hidden.
    EXPECT_FALSE(document->m_pClickFrame->m_bVisible);
}

TEST_F(DocumentTest, RemovedObjectsLeaveTheirGroupAndTheGizmoHandleList)
{
    MakeMap();
    auto* group = new QTE_ObjectGroup("Безымянная");
    document->AddGroup(group);
    PlainBrush* brush = AddBrush();
    // Membership is set both ways, the parent pointer and the group's list, and removal must undo
    // the list side.
    brush->m_pParentGroup = group;
    group->AddObject(brush);
    document->RemoveObject(brush);
    EXPECT_EQ(group->m_Objects.count, 0u);

    QTE_SelectableObject* handle = document->m_pGenericHandles[1];
    // Handles can be removed like any other object, and removal also takes them out of
    // m_GizmoHandles, so 12 becomes 11.
    document->RemoveObject(handle);
    EXPECT_FALSE(Lists(document->m_GizmoHandles, handle));
    EXPECT_EQ(document->m_GizmoHandles.count, 11u);
}

TEST_F(DocumentTest, GroupsTakeTheNextIdsAndTheirIndex)
{
    MakeMap();
    // Counter at 526: the group gets id 527 and the colour of entry 528 mod 11 = 0 (red).
    auto* first = new QTE_ObjectGroup("Безымянная");
    document->AddGroup(first);
    EXPECT_EQ(first->m_iObjectId, 527);
    // After issuing 527, the counter reads 528.
    EXPECT_EQ(document->m_iLastObjectId, 528);
    EXPECT_EQ(first->m_vColor, Vector(1, 0, 0));
    // Indices count groups from 0 and are separate from ids.
    EXPECT_EQ(first->m_iIndexInDocument, 0);
    auto* second = new QTE_ObjectGroup("Безымянная");
    document->AddGroup(second);
    EXPECT_EQ(second->m_iIndexInDocument, 1);
    EXPECT_EQ(document->FindGroupByIndex(1), second);
    // An index past the last group gives null rather than failing.
    EXPECT_EQ(document->FindGroupByIndex(2), nullptr);
    EXPECT_EQ(document->FindObjectById(526), document->m_pWorldspawn);
    EXPECT_EQ(document->FindObjectById(527), nullptr) << "groups are not in the object list";
}

TEST_F(DocumentTest, ClosingADocumentTakesItsTexturesOffTheLoaderQueue)
{
    MakeMap();
    qte_texture_s texture{};
    // The texture is queued with the document as its owner.
    AsyncTexLoader_Enqueue(&texture, document.get());
    EXPECT_EQ(QTE_TextureLoadState(&texture), QTE_TEXTURE_QUEUED);
    document.reset();
    // Destroying the document returns its queued textures to the not-requested state.
    EXPECT_EQ(QTE_TextureLoadState(&texture), QTE_TEXTURE_NOT_REQUESTED);
}
