/*
 * These tests cover upkeep work the document does after a map exists. That work includes the stats
 * record and provider list, and dropping a seamless-copy source face when its brush is removed. It
 * also covers refitting the box gizmo over a selected brush entity, applying a texture across the
 * selection as one undo step, and relinking a mirrored brush in the cull tree. The fixture adds
 * textured box brushes through BrushFixture, and brush entities whose two members are linked in
 * both directions.
 */
#include "tests/document/BrushFixture.h"
#include "tests/document/DocumentFixture.h"
#include "tests/document/FaceFixture.h"

#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/ObjectAction.h"
#include "document/ObjectProvider.h"
#include "document/StatManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
class DocumentUpkeepTest : public ::testing::Test, public DocumentFixture
{
protected:
    // Boxes start with wall on every face; floor is the texture the tests apply.
    SizedTexture wall{"WALL", 64, 64};
    SizedTexture floor{"FLOOR", 64, 64};

    QTE_BrushObject* AddBox(const Vector& mins, const Vector& maxs)
    {
        // release() hands the brush to the document, which keeps it in its lists from here on.
        QTE_BrushObject* brush = BoxBrush(&wall.texture, mins, maxs).release();
        document->AddObject(brush);
        return brush;
    }
    // A brush entity of the two brushes; neither the entity nor its brushes selected.
    QTE_Entity* AddBrushEntity(QTE_SelectableObject* first, QTE_SelectableObject* second)
    {
        auto* entity = new QTE_Entity;
        document->AddEntity(entity);
        for (QTE_SelectableObject* member : {first, second})
        {
            // Both the parent pointer and the entity's list are set, as a member's removal and the
            // box fit rely on both.
            member->m_pParentGroup = entity;
            entity->AddObject(member);
        }
        return entity;
    }
    static bool AllFacesHave(const QTE_BrushObject* brush, const QTE_DocTexture* texture)
    {
        // all_of also gives true for a brush with no faces.
        return std::all_of(brush->m_Faces.begin(), brush->m_Faces.end(),
                           [texture](const QTE_MapFace* face) { return face->m_pTexture == texture; });
    }
};
} // namespace

TEST_F(DocumentUpkeepTest, NewDocumentHasItsMapRecordAndThePrimitivesAsFirstProvider)
{
    MakeMap();
    ASSERT_NE(document->m_pStatManager, nullptr);
    EXPECT_EQ(document->m_pStatManager->m_pDocument, document.get());
    EXPECT_STREQ(document->m_pStatManager->m_Record.source, "С нуля");
    // A new map's record has size 0.
    EXPECT_EQ(document->m_pStatManager->m_Record.size, 0);

    // Two providers, with the brush primitives first and point entities second.
    ASSERT_EQ(document->m_Providers.count, 2u);
    EXPECT_STREQ(document->m_Providers[0]->Name(), "Примитивы");
    EXPECT_EQ(document->m_Providers[0]->Kind(), PROVIDER_BRUSH_PRIMITIVES);
    EXPECT_EQ(document->m_Providers[1]->Kind(), PROVIDER_POINT_ENTITIES);
}

TEST_F(DocumentUpkeepTest, RemovingABrushClearsTheSeamlessCopySourceOnlyWhenItIsOneOfItsFaces)
{
    MakeMap();
    QTE_BrushObject* source = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* other = AddBox(Vector(32, 0, 0), Vector(48, 16, 16));
    // The source is a single face pointer, so only removing the brush that owns that face may
    // clear it.
    document->SetSeamlessCopySource(source->m_Faces[2]);

    document->RemoveObject(other);
    EXPECT_EQ(document->SeamlessCopySource(), source->m_Faces[2]);
    document->RemoveObject(source);
    EXPECT_EQ(document->SeamlessCopySource(), nullptr);
}

TEST_F(DocumentUpkeepTest, FittingTheBoxOverASelectedBrushEntityTakesTheUnionAndItsBrushes)
{
    MakeMap();
    PlainBrush* loose = AddBrush(Vector(-50, -50, -50), Vector(-40, -40, -40));
    PlainBrush* first = AddBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    PlainBrush* second = AddBrush(Vector(100, 100, 100), Vector(116, 116, 116));
    QTE_Entity* entity = AddBrushEntity(first, second);

    // The entity after the loose brush: selecting it appends its brushes to the list and sets the box
    // to its own, which the fit must neither lose the loose brush to nor read freed storage through.
    Select(loose);
    Select(entity);

    QTE_BoxGizmo* gizmo = document->m_pBoxGizmo;
    // The union of the loose brush (-50) and the entity's brushes (up to 116) gives mins of -50
    // and maxs of 116.
    EXPECT_EQ(gizmo->m_vMins, Vector(-50, -50, -50));
    EXPECT_EQ(gizmo->m_vMaxs, Vector(116, 116, 116));
    EXPECT_TRUE(Lists(document->m_Selection, first));
    EXPECT_TRUE(Lists(document->m_Selection, second));
    // The entity's brushes are flagged as selected as well as listed.
    EXPECT_TRUE(first->m_bSelected);
}

TEST_F(DocumentUpkeepTest, RemovingABrushOfASelectedEntityLeavesNoTraceOfItInTheSelection)
{
    MakeMap();
    PlainBrush* first = AddBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    PlainBrush* second = AddBrush(Vector(100, 100, 100), Vector(116, 116, 116));
    QTE_Entity* entity = AddBrushEntity(first, second);
    Select(entity);
    ASSERT_TRUE(Lists(document->m_Selection, first));

    // Refitting the box reselects the entity's brushes: the removed one must be out of the entity by then.
    document->RemoveObject(first);
    EXPECT_FALSE(Lists(document->m_Selection, first));
    ASSERT_EQ(entity->m_Objects.count, 1u);
    EXPECT_EQ(entity->m_Objects[0], second);
    // After the removal, the box fits only the remaining brush, so its mins rise to 100.
    EXPECT_EQ(document->m_pBoxGizmo->m_vMins, Vector(100, 100, 100));
}

TEST_F(DocumentUpkeepTest, TexturingTheSelectionStopsAtTheFirstObjectThatIsNotABrush)
{
    MakeMap();
    QTE_BrushObject* a = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = AddBox(Vector(32, 0, 0), Vector(48, 16, 16));
    auto* entity = new QTE_Entity;
    document->AddEntity(entity);
    Select(a);
    // Selection order matters here: a first, then the entity, then b.
    Select(entity);
    Select(b);
    int redraws = window.redraws;

    document->ApplyTextureToSelection(&floor.texture);
    EXPECT_TRUE(AllFacesHave(a, &floor.texture));
    EXPECT_TRUE(AllFacesHave(b, &wall.texture));
    // Brush a was retextured, yet no redraw was asked for, because the pass stopped at the entity.
    EXPECT_EQ(window.redraws, redraws);

    document->ResetSelection();
    Select(a);
    Select(b);
    document->ApplyTextureToSelection(&floor.texture);
    EXPECT_TRUE(AllFacesHave(b, &floor.texture));
    // Without the entity, both brushes take the texture and the window gets one redraw.
    EXPECT_EQ(window.redraws, redraws + 1);
}

TEST_F(DocumentUpkeepTest, TexturingTheSelectionIsOneStepAndNoneWhenNoFaceChanges)
{
    MakeMap();
    QTE_BrushObject* a = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = AddBox(Vector(32, 0, 0), Vector(48, 16, 16));
    Select(a);
    Select(b);
    const std::vector<QTE_ObjectAction*>& done = document->m_pHistory->m_UndoList;
    const size_t before = done.size();
    // The map would otherwise still be DOC_NEW, which edits do not change, so it is set to
    // unmodified to make the change visible.
    document->m_iModified = DOC_UNMODIFIED;

    document->ApplyTextureToSelection(&floor.texture);
    ASSERT_EQ(done.size(), before + 2) << "a record of each brush";
    // The two records share a group id, which is what lets a single Undo and Redo restore both
    // brushes.
    EXPECT_EQ(done[before]->m_iGroupId, done[before + 1]->m_iGroupId) << "undone together";
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
    document->m_pHistory->Undo();
    EXPECT_TRUE(AllFacesHave(a, &wall.texture));
    EXPECT_TRUE(AllFacesHave(b, &wall.texture));
    document->m_pHistory->Redo();
    EXPECT_TRUE(AllFacesHave(a, &floor.texture));
    EXPECT_TRUE(AllFacesHave(b, &floor.texture));

    document->m_iModified = DOC_UNMODIFIED;
    // Applying the texture both faces already carry adds no record and leaves the state
    // unmodified.
    document->ApplyTextureToSelection(&floor.texture);
    EXPECT_EQ(done.size(), before + 2);
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);
}

TEST_F(DocumentUpkeepTest, AMirroredBrushIsListedInTheCullTreeByItsFinalBounds)
{
    MakeMap();
    QTE_BrushObject* brush = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    // Bounds not computed yet overlap every node: relinked with them, the brush would be listed everywhere.
    brush->m_Bounds.dims = 0;
    // The call mirrors about x = -100, so x maps to -200 - x and the 0..16 box becomes -216..-200.
    const int axes[2] = {0, 1};
    brush->Mirror(1, Vector(-100, 0, 0), axes);

    EXPECT_EQ(brush->m_Bounds.mins, Vector(-216, 0, 0));
    // Relinked by its final bounds, the brush sits in a single leaf, whose box begins at x =
    // -1024.
    ASSERT_EQ(brush->m_HolderNodes.size(), 1u);
    EXPECT_EQ(brush->m_HolderNodes[0]->m_Box.mins, Vector(-1024, 0, 0));
    EXPECT_EQ(document->m_pCullTree->m_iSubtreeCount, 1);
}
