/*
 * Tests QTE_SelectableObject's defaults and shared helpers. They cover a new object's state,
 * mirroring a BoxObject's bounds about a centre on a view's two axes, the dispatch from render
 * type to drawing call through QTE_DrawObject, and the duplicate check of QTE_PushBackUnique.
 * BoxObject records the calls and old centres it receives, and the tests read these back.
 */
#include "document/SelectableObject.h"

#include "document/DocumentViewport.h"
#include "tests/document/BoxObject.h"

#include <gtest/gtest.h>

#include <string>

TEST(SelectableObject, NewObjectIsAVisibleUngroupedObjectWithoutBounds)
{
    QTE_SelectableObject object;
    EXPECT_EQ(object.m_Bounds.dims, 0);
    EXPECT_EQ(object.m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_EQ(object.m_Bounds.maxs, Vector(0, 0, 0));
    // A new object is its own box owner.
    EXPECT_EQ(object.m_pBoxOwner, &object);
    EXPECT_TRUE(object.m_bVisible);
    EXPECT_FALSE(object.m_bSelected);
    EXPECT_EQ(object.m_uRenderFlags, 0u);
    EXPECT_EQ(object.m_vColor, Vector(0, 0, 0));
    EXPECT_EQ(object.m_pDocument, nullptr);
    EXPECT_EQ(object.m_pParentGroup, nullptr);
    EXPECT_EQ(object.m_iGroupIndex, -1);
    EXPECT_TRUE(object.m_HolderNodes.empty());
    EXPECT_EQ(object.Classify(), SO_GENERIC);
    EXPECT_EQ(object.Role(), RO_EDITOR_OBJECT);
    EXPECT_EQ(object.Clone(), nullptr);
    EXPECT_EQ(object.PartCount(), 0);
}

TEST(SelectableObject, MirrorMovesTheBoxCentreAcrossTheViewAxes)
{
    struct Case
    {
        int flags;
        int axes[2];
        Vector centre;
        Vector expected;
    };
    // Flag bit 1 mirrors the view's first axis and bit 2 its second; the axes array names which
    // world axes those are. Mirroring x = 2 about 0 gives -2; about 1 it gives 1 - (2 - 1) = 0.
    const Case cases[] = {
        {3, {0, 1}, Vector(0, 0, 0), Vector(-2, -3, 4)},
        {1, {0, 1}, Vector(0, 0, 0), Vector(-2, 3, 4)},
        {2, {0, 1}, Vector(0, 0, 0), Vector(2, -3, 4)},
        {0, {0, 1}, Vector(0, 0, 0), Vector(2, 3, 4)},
        // An XZ view: its vertical axis is z.
        {2, {0, 2}, Vector(0, 0, 0), Vector(2, 3, -4)},
        // About another centre: 2 - 1 = 1 becomes -1 around 1.
        {1, {0, 1}, Vector(1, 0, 0), Vector(0, 3, 4)},
    };
    for (const Case& c : cases)
    {
        // A cube of half-size 1 around (2, 3, 4), so its extents are 2 on each axis.
        BoxObject object = BoxObject::Cube(Vector(2, 3, 4), 1.0f);
        object.Mirror(c.flags, c.centre, c.axes);
        EXPECT_EQ(object.BoundsCentre(), c.expected) << c.flags << " " << c.axes[1];
        // The extents stay.
        EXPECT_EQ(object.m_Bounds.maxs - object.m_Bounds.mins, Vector(2, 2, 2));
        // The box owner hears of the move with the old centre.
        ASSERT_EQ(object.m_OldCentres.size(), 1u);
        EXPECT_EQ(object.m_OldCentres[0], Vector(2, 3, 4));
    }
}

TEST(SelectableObject, RenderTypesChooseTheDrawingSlot)
{
    struct Case
    {
        int renderType;
        const char* call;
    };
    // The base's wireframe, flat and lighted drawings fall back to the textured one.
    const Case cases[] = {
        {QTE_DocumentViewport::RENDER_TEXTURED, "textured"},
        {QTE_DocumentViewport::RENDER_FLAT, "textured"},
        {QTE_DocumentViewport::RENDER_LIGHTED, "textured"},
        {QTE_DocumentViewport::RENDER_LIGHTMAP_SCALE, "textured"},
        {QTE_DocumentViewport::RENDER_WIREFRAME, "textured"},
        {QTE_DocumentViewport::RENDER_EFFECTS, "textured"},
        {QTE_DocumentViewport::RENDER_COLLISION, "shape"},
        {0, nullptr},
        {8, nullptr},
    };
    for (const Case& c : cases)
    {
        BoxObject object = BoxObject::Cube(Vector(), 1.0f);
        // Types 0 and 8 lie outside the render types and must reach no drawing call at all.
        QTE_DrawObject(&object, c.renderType);
        if (!c.call)
        {
            EXPECT_TRUE(object.m_Calls.empty()) << c.renderType;
            continue;
        }
        ASSERT_EQ(object.m_Calls.size(), 1u) << c.renderType;
        EXPECT_EQ(std::string(object.m_Calls[0]), c.call) << c.renderType;
    }
}

TEST(SelectableObject, HolderNodesStayFreeOfDuplicates)
{
    QTE_SelectableObject object;
    // Two distinct pointer values used only as keys; the test compares them and never follows
    // them.
    auto* a = reinterpret_cast<QTE_CullTreeNode*>(0x10);
    auto* b = reinterpret_cast<QTE_CullTreeNode*>(0x20);
    QTE_PushBackUnique(&object, a);
    QTE_PushBackUnique(&object, b);
    // Pushing a again must leave the list unchanged, in first-insertion order.
    QTE_PushBackUnique(&object, a);
    EXPECT_EQ(object.m_HolderNodes, (std::vector<QTE_CullTreeNode*>{a, b}));
}
