/*
 * Tests the entity type and how it works with its document: a fresh entity's defaults, how it
 * chooses between point and brush kind, and how SetClass merges a class's properties into the key
 * list. It also covers how ReadKeyValues and ApplyOriginKey turn origin, angles, scale and light
 * keys into the render record and box, and how WriteOriginKey, transforms with undo and redo,
 * cloning, removal and animation behave. Render fields change only when keys are read, so tests
 * set or append keys first and then call ReadKeyValues or ApplyOriginKey. The fixtures supply a
 * document with loaded classes and capture the status panels and console lines that several tests
 * check.
 */
#include "document/Entity.h"

#include "core/common/ElfHash.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/EntityNode.h"
#include "document/FGDLoader.h"
#include "document/HistoryTracker.h"
#include "tests/document/EntityFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Lists key names in the order m_Keys holds them, so a test can check both which keys SetClass
// added and where it put them.
std::vector<std::string> KeyNames(const QTE_Entity& entity)
{
    std::vector<std::string> names;
    for (const qteObjectKeyValue_s& key : entity.m_Keys)
        names.emplace_back(key.key);
    return names;
}

std::string Value(const QTE_Entity& entity, const char* key)
{
    int index = entity.FindKey(key);
    return index < 0 ? "<none>" : entity.m_Keys[index].value;
}

// Copies the three floats of a render field into a local array byte by byte, so the comparison
// never binds a reference or a float pointer to the field inside the render record.
Vector RenderVector(const void* field)
{
    float v[3];
    memcpy(v, field, sizeof(v));
    return Vector(v[0], v[1], v[2]);
}

// Joins gtest's Test with EntityDocumentFixture, which provides the document, AddPointEntity,
// Select, FindClass and the captured status and console used below.
class EntityTest : public ::testing::Test, public EntityDocumentFixture
{
};
} // namespace

TEST(Entity, NewEntityIsAPointEntityWithoutKeysOrModel)
{
    QTE_Entity entity;
    EXPECT_EQ(entity.m_Keys.count, 0u);
    EXPECT_EQ(entity.m_pClass, nullptr);
    // Unary plus hands EXPECT_EQ a copy of the field, since the macro takes its arguments by
    // reference.
    EXPECT_EQ(+entity.m_Render.modelIndex, -1);
    EXPECT_EQ(+entity.m_Render.scale, 1.0f);
    EXPECT_EQ(RenderVector(entity.m_Render.lightColour), Vector(1, 1, 1));
    EXPECT_EQ(+entity.m_Render.lightIntensity, 1.0f);
    EXPECT_EQ(+entity.m_Render.renderMode, ENTITY_RENDER_TEXTURED);
    // A pointFlag of 1 together with no member objects is what makes PointKind report a point
    // entity, as the next test shows from the other side.
    EXPECT_EQ(+entity.m_Render.pointFlag, 1);
    EXPECT_EQ(+entity.m_Render.frameRate, 1.0f);
    EXPECT_EQ(entity.PointKind(), QTE_Entity::POINT_ENTITY);
    EXPECT_EQ(entity.Classify(), SO_ENTITY);
    EXPECT_EQ(entity.Role(), RO_LEVEL_OBJECT);
    // The index stays -2 until a document adds the entity; added entities count from 1, after the
    // world entity.
    EXPECT_EQ(entity.m_iIndexInDocument, -2);
    EXPECT_STREQ(entity.m_szName, "Безымянная");
    // The constructor already makes the graph node and links it back, so a node exists before any
    // class or key is set.
    ASSERT_NE(entity.m_pNode, nullptr);
    EXPECT_EQ(entity.m_pNode->entity, &entity);
}

TEST(Entity, AnEntityWithMembersOrDrawnAsSubmodelIsABrushEntity)
{
    // One member object is enough; the second case shows that a pointFlag of 0 alone also makes a
    // brush entity.
    QTE_Entity withMember;
    QTE_SelectableObject brush;
    withMember.AddObject(&brush);
    EXPECT_EQ(withMember.PointKind(), QTE_Entity::BRUSH_ENTITY);

    QTE_Entity submodel;
    submodel.m_Render.pointFlag = 0;
    EXPECT_EQ(submodel.PointKind(), QTE_Entity::BRUSH_ENTITY);
}

TEST_F(EntityTest, SetClassKeepsExistingKeysAndAppendsTheMissingOnesInPropertyOrder)
{
    QTE_Entity entity;
    // A box centred on (100, 100, 100); SetClass keeps that centre and replaces the size with the
    // class box.
    entity.m_Bounds = {3, Vector(90, 90, 90), Vector(110, 110, 110)};
    entity.AppendKey("targetname", "spawn1", nullptr);
    entity.AppendKey("custom", "x", nullptr);
    QTE_ObjectClassDescriptor* start = FindClass("info_player_start");
    // The staged last value takes the place of the FGD default when the key is added with
    // STAGED_OR_DEFAULT.
    strcpy(start->FindProperty("angles")->m_szLastValue, "0 90 0");

    entity.SetClass(start, QTE_Entity::AddedKeys::STAGED_OR_DEFAULT);

    // Existing keys keep their places, then each class property the entity lacks is appended in
    // property order; targetname already exists and is not appended again.
    EXPECT_EQ(KeyNames(entity), (std::vector<std::string>{"targetname", "custom", "angles", "spawnflags"}));
    EXPECT_EQ(Value(entity, "targetname"), "spawn1");
    EXPECT_EQ(Value(entity, "angles"), "0 90 0") << "a missing key takes the property's last value";
    // A key that matches a class property is linked to it, even one that existed before SetClass;
    // a key the class does not know has no property.
    EXPECT_EQ(entity.m_Keys[0].property, start->FindProperty("targetname"));
    EXPECT_EQ(entity.m_Keys[1].property, nullptr);
    EXPECT_EQ(entity.m_Keys[2].hash, ElfHash("angles"));
    EXPECT_STREQ(entity.m_szClassName, "info_player_start");
    // The class box of info_player_start runs from -16 -16 -36 to 16 16 36, so around the centre
    // of 100: 100 - 16 = 84 and 100 - 36 = 64 below, 116 and 136 above.
    EXPECT_EQ(entity.m_Bounds.mins, Vector(84, 84, 64)) << "the class box around the old centre";
    EXPECT_EQ(entity.m_Bounds.maxs, Vector(116, 116, 136));
    EXPECT_EQ(entity.m_vColor, Vector(0, 1, 0));
    EXPECT_EQ(RenderVector(entity.m_Render.origin), Vector(100, 100, 100));
    EXPECT_EQ(RenderVector(entity.m_Render.modelMins), Vector(-16, -16, -36));
    // Four keys, so four inputs and four outputs on the node.
    EXPECT_EQ(entity.m_pNode->inputs.count, 4u) << "the graph node follows the keys";
    EXPECT_EQ(entity.m_pNode->outputs.count, 4u);
}

namespace
{
// A light whose brightness, appearance and flags have FGD defaults; its name has none.
constexpr const char DEFAULTS_FGD[] =
    "@SolidClass = worldspawn : \"World\" []\n"
    "@PointClass = light : \"Light\" [\n"
    " _light(color255) : \"Brightness\" : \"255 255 128 200\"\n"
    " style(choices) : \"Appearance\" : 0 = [ 0 : \"Normal\" 1 : \"Flicker\" ]\n"
    " targetname(target_source) : \"Name\"\n"
    " spawnflags(flags) = [ 1 : \"Initially dark\" : 1  2 : \"Other\" : 0  4 : \"Third\" : 1 ]\n"
    "]\n";

// Each test starts from a map made with DEFAULTS_FGD, so the light class has the defaults the
// cases expect.
class EntityAddedKeys : public ::testing::Test, public DocumentFixture
{
protected:
    EntityAddedKeys() { MakeMap(DEFAULTS_FGD); }
};
} // namespace

// A key an entity gains from its class: nothing for an entity read from a map, the value the properties
// window staged or the FGD default for one the designer makes, the default alone for a placed one. A key
// the entity already has keeps its value, empty or not.
TEST_F(EntityAddedKeys, TakeNothingTheStagedValueOrTheFgdDefault)
{
    using Added = QTE_Entity::AddedKeys;
    struct Case
    {
        Added added;
        std::vector<std::string> values; // _light, style, targetname, spawnflags
    };
    // EMPTY still appends every key, with an empty value rather than no key at all. The spawnflags
    // default 5 is the sum of the flags marked 1 in the FGD, 1 + 4. Under STAGED_OR_DEFAULT a key
    // with nothing staged falls back to the FGD default, and targetname has no default in any
    // case.
    const Case cases[] = {
        {Added::EMPTY, {"", "", "", ""}},
        {Added::STAGED_OR_DEFAULT, {"10 20 30 40", "0", "", "5"}},
        {Added::DEFAULT, {"255 255 128 200", "0", "", "5"}},
    };
    QTE_ObjectClassDescriptor* light = document->m_pFGDLoader->FindClass("light");
    ASSERT_NE(light, nullptr);
    // Only _light gets a staged value; DEFAULT passes over it and takes the FGD text instead.
    strcpy(light->FindProperty("_light")->m_szLastValue, "10 20 30 40");
    for (const Case& c : cases)
    {
        // The case's enum value names the failing case in the output.
        SCOPED_TRACE(static_cast<int>(c.added));
        QTE_Entity made;
        made.SetClass(light, c.added);
        std::vector<std::string> values;
        for (const char* key : {"_light", "style", "targetname", "spawnflags"})
            values.push_back(Value(made, key));
        EXPECT_EQ(values, c.values);

        // Stands for an entity read from a map: its keys exist before the class is set, one of
        // them empty.
        QTE_Entity read;
        read.AppendKey("_light", "", nullptr);
        read.AppendKey("spawnflags", "2", nullptr);
        read.SetClass(light, c.added);
        EXPECT_EQ(Value(read, "_light"), "") << "a key the entity has keeps its value";
        EXPECT_EQ(Value(read, "spawnflags"), "2");
    }
}

TEST(Entity, TheLightFlagFollowsTheClassNameWithoutRegardToCase)
{
    // Hand-built descriptors with only a name; the light flag depends on the name alone, compared
    // without regard to case.
    QTE_ObjectClassDescriptor light;
    strcpy(light.m_szName, "LIGHT");
    QTE_ObjectClassDescriptor other;
    strcpy(other.m_szName, "info_null");
    QTE_Entity entity;

    entity.SetClass(&light, QTE_Entity::AddedKeys::EMPTY);
    EXPECT_TRUE(entity.m_uRenderFlags & RF_LIGHT);
    entity.SetClass(&other, QTE_Entity::AddedKeys::EMPTY);
    EXPECT_FALSE(entity.m_uRenderFlags & RF_LIGHT);
}

TEST_F(EntityTest, ALightsBoxIsItsReachAroundTheOldCentre)
{
    QTE_Entity* light = AddPointEntity("light", Vector(10, 20, 30));
    light->SetKeyValue(light->FindKey("_light"), "255 128 64 200");

    // The first three numbers of _light become the colour and the fourth the intensity.
    light->ReadKeyValues();

    EXPECT_EQ(RenderVector(light->m_Render.lightColour), Vector(255, 128, 64)) << "as written, not scaled";
    EXPECT_EQ(+light->m_Render.lightIntensity, 200.0f);
    // The box reaches the intensity, 200 units, each way from the centre: 10 - 200 = -190 and 10 +
    // 200 = 210 along x, and likewise from 20 and 30 along y and z.
    EXPECT_EQ(light->m_Bounds.mins, Vector(-190, -180, -170));
    EXPECT_EQ(light->m_Bounds.maxs, Vector(210, 220, 230));
    EXPECT_EQ(RenderVector(light->m_Render.modelMaxs), Vector(210, 220, 230));
}

TEST_F(EntityTest, AnOriginWithTwoNumbersMovesOnlyWhenTheKeysAreRead)
{
    // The entity sits at (0, 0, 100) before its origin key is appended.
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(0, 0, 100));
    entity->AppendKey("origin", "5 6", nullptr);

    // ApplyOriginKey needs three numbers and leaves the entity where it is with only two.
    entity->ApplyOriginKey();
    EXPECT_EQ(entity->BoundsCentre(), Vector(0, 0, 100)) << "three numbers are needed to move";

    // ReadKeyValues takes the numbers that parse, x = 5 and y = 6, and keeps the old z of 100.
    entity->ReadKeyValues();
    EXPECT_EQ(RenderVector(entity->m_Render.origin), Vector(5, 6, 100));
    EXPECT_EQ(entity->BoundsCentre(), Vector(5, 6, 100));

    // Three numbers, fractions included, are enough for ApplyOriginKey to move the centre.
    entity->SetKeyValue(entity->FindKey("origin"), "-1.5 2.25 3");
    entity->ApplyOriginKey();
    EXPECT_EQ(entity->BoundsCentre(), Vector(-1.5f, 2.25f, 3));
}

TEST_F(EntityTest, AnOriginBeyondAFloatStopsTheNumbersThere)
{
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(0, 0, 100));
    // 1e39 is beyond the largest float, so the y number overflows.
    entity->AppendKey("origin", "5 1e39 7", nullptr);

    entity->ApplyOriginKey();
    EXPECT_EQ(entity->BoundsCentre(), Vector(0, 0, 100));

    entity->ReadKeyValues();
    // x = 5 is taken; reading stops at the overflowing y, so y and z keep 0 and 100 and the box
    // stays finite.
    EXPECT_EQ(entity->BoundsCentre(), Vector(5, 0, 100)) << "the numbers before it are taken";
    EXPECT_TRUE(std::isfinite(entity->m_Bounds.maxs.y));
}

TEST_F(EntityTest, ReadingKeysTakesAnglesAndScale)
{
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(0, 0, 0));
    // The third angle does not parse as a number.
    entity->SetKeyValue(entity->FindKey("angles"), "1 2 x");
    entity->AppendKey("scale", "0.5", nullptr);

    entity->ReadKeyValues();

    // Angles parse left to right: 1 and 2 are taken, and the third keeps its 0.
    EXPECT_EQ(RenderVector(entity->m_Render.angles), Vector(1, 2, 0)) << "what does not parse stays";
    EXPECT_EQ(+entity->m_Render.scale, 0.5f);
}

TEST_F(EntityTest, RotatingAddsTheComponentsToTheAnglesInTheirOwnOrder)
{
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(50, 0, 0));
    BBox before = entity->m_Bounds;

    // Rotation about the world origin by (10, 20, 30).
    entity->Rotate(Vector(0, 0, 0), Vector(10, 20, 30));

    // The first component goes to the first angle, the third to the second and the second to the
    // third, giving (10, 30, 20); the box, centre included, is left as it was.
    EXPECT_EQ(RenderVector(entity->m_Render.angles), Vector(10, 30, 20));
    EXPECT_EQ(entity->m_Bounds.mins, before.mins);
    EXPECT_EQ(entity->m_Bounds.maxs, before.maxs);
}

TEST_F(EntityTest, WriteOriginKeyWritesThePointEntitysCentre)
{
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(1, 2.5f, -3));
    // Key count before the origin key exists, so the second write can be shown to add nothing.
    uint32_t keys = entity->m_Keys.count;
    entity->WriteOriginKey();
    // Each coordinate is written with six decimals, separated by spaces, and the new origin key
    // has no class property linked.
    EXPECT_EQ(Value(*entity, "origin"), "1.000000 2.500000 -3.000000");
    EXPECT_EQ(entity->m_Keys[entity->FindKey("origin")].property, nullptr);

    entity->SetOrigin(Vector(4, 5, 6));
    entity->WriteOriginKey();
    EXPECT_EQ(Value(*entity, "origin"), "4.000000 5.000000 6.000000");
    EXPECT_EQ(entity->m_Keys.count, keys + 1) << "the existing key is rewritten";

    QTE_Entity brushEntity;
    // A pointFlag of 0 makes a brush entity, for which WriteOriginKey adds no key.
    brushEntity.m_Render.pointFlag = 0;
    brushEntity.WriteOriginKey();
    EXPECT_EQ(brushEntity.m_Keys.count, 0u);
}

TEST(Entity, KeyTextsAreCutAtAWholeUtf8Sequence)
{
    // Each "ж" takes two bytes in UTF-8, so the text is 400 bytes long.
    std::string value;
    for (int i = 0; i < 200; ++i)
        value += "ж";
    QTE_Entity entity;
    entity.AppendKey(value.c_str(), value.c_str(), nullptr);

    // Cut to 254 bytes, 127 whole letters; one byte more would end halfway through a letter.
    EXPECT_EQ(strlen(entity.m_Keys[0].value), 254u);
    EXPECT_EQ(strlen(entity.m_Keys[0].key), 254u);
    // The hash is taken from the key as cut, not from the text passed in.
    EXPECT_EQ(entity.m_Keys[0].hash, ElfHash(entity.m_Keys[0].key));
}

TEST_F(EntityTest, TheStatusLineShowsNameTargetAndMarker)
{
    QTE_Entity* start = AddPointEntity("info_player_start", Vector(0, 0, 0));
    start->PrintStatus();
    // Panel 4 holds the class name after a space when there is no targetname.
    EXPECT_EQ(status.panels[4], " info_player_start");

    start->SetKeyValue(start->FindKey("targetname"), "spawn1");
    start->PrintStatus();
    // With a targetname the panel reads the name, a dash, then the class.
    EXPECT_EQ(status.panels[4], " spawn1 - info_player_start");

    QTE_Entity* unknown = AddPointEntity("no_such_class", Vector(0, 0, 0));
    unknown->PrintStatus();
    // An unknown class is marked with an asterisk, followed by the classname key once that key
    // exists.
    EXPECT_EQ(status.panels[4], "*");
    unknown->AppendKey("classname", "no_such_class", nullptr);
    unknown->PrintStatus();
    EXPECT_EQ(status.panels[4], "*no_such_class");
}

TEST_F(EntityTest, MirroringAPointEntityWithAnOriginKeyLeavesItThere)
{
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(10, 0, 0));
    // The origin key is written first; the entity then stays at (10, 0, 0) when mirrored.
    entity->WriteOriginKey();
    const int axes[2] = {0, 1};

    entity->Mirror(1, Vector(0, 0, 0), axes);

    EXPECT_EQ(entity->BoundsCentre(), Vector(10, 0, 0));
}

TEST_F(EntityTest, CloneCopiesKeysClassBoxAndRecordWithoutDocument)
{
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(3, 4, 5));
    entity->SetKeyValue(entity->FindKey("targetname"), "a");

    // Clone returns a new object that the caller owns and deletes at the end.
    auto* copy = static_cast<QTE_Entity*>(entity->Clone());

    EXPECT_EQ(KeyNames(*copy), KeyNames(*entity));
    EXPECT_EQ(Value(*copy, "targetname"), "a");
    EXPECT_EQ(copy->m_pClass, entity->m_pClass);
    EXPECT_EQ(copy->BoundsCentre(), Vector(3, 4, 5));
    // The render record is compared byte for byte.
    EXPECT_EQ(memcmp(&copy->m_Render, &entity->m_Render, sizeof(copy->m_Render)), 0);
    // The copy belongs to no document, has object id 0 and is not selected.
    EXPECT_EQ(copy->m_pDocument, nullptr);
    EXPECT_EQ(copy->m_iObjectId, 0);
    EXPECT_FALSE(copy->m_bSelected);
    delete copy;
}

TEST_F(EntityTest, MovingAndFittingKeepTheSizeAndUndoPutsTheEntityBack)
{
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(0, 0, 0));
    Select(entity);

    // BeginTransform and EndTransform around Move on the selected entity leave exactly one undo
    // step.
    entity->BeginTransform();
    entity->Move(Vector(8, 0, 0));
    entity->EndTransform();
    EXPECT_EQ(RenderVector(entity->m_Render.origin), Vector(8, 0, 0));
    ASSERT_EQ(document->m_pHistory->m_UndoList.size(), 1u);

    document->m_pHistory->Undo();
    EXPECT_EQ(entity->BoundsCentre(), Vector(0, 0, 0));
    // Undo moves it back without changing the 32 x 32 x 72 class box.
    EXPECT_EQ(entity->m_Bounds.maxs - entity->m_Bounds.mins, Vector(32, 32, 72));

    document->m_pBoxGizmo->m_vMins = Vector(100, 0, 0);
    document->m_pBoxGizmo->m_vMaxs = Vector(110, 10, 10);
    // The gizmo box moved from 0..10 to 100..110 along x; the entity's centre follows from 0 to
    // 100, while its size stays 32 x 32 x 72 instead of being scaled to the 10-unit box.
    entity->FitToBox(document->m_pBoxGizmo, BBox{3, Vector(0, 0, 0), Vector(10, 10, 10)});
    EXPECT_EQ(entity->BoundsCentre(), Vector(100, 0, 0));
    EXPECT_EQ(entity->m_Bounds.maxs - entity->m_Bounds.mins, Vector(32, 32, 72));
}

// Saving writes the place of the entity into its origin key. Undo and redo of a move or a fit give back,
// to the last digit, the key the saves before and after the change wrote, though the box's middle is the
// key's point only to a rounding there.
TEST_F(EntityTest, UndoAndRedoOfAMoveGiveBackTheSavedOriginKey)
{
    // Origins whose written text differs from a float's short decimal form, such as 32.500015 or
    // -1000.299988, so any rounding slip on the undo path would show in the key.
    const char* places[] = {"32.500015 -79.999992 8.500000", "64.000000 80.000000 36.000000",
                            "-1000.299988 0.100000 7.700000"};
    // Each place is run once with Move and once with FitToBox.
    for (const bool fitted : {false, true})
        for (const char* place : places)
        {
            SCOPED_TRACE(std::string(place) + (fitted ? ", fitted to the box" : ", moved"));
            QTE_Entity* entity = AddPointEntity("info_player_start", Vector(0, 0, 0));
            entity->AppendKey("origin", place, nullptr);
            // Reading and then writing the key gives the text a save would write before the
            // change.
            entity->ReadKeyValues();
            entity->WriteOriginKey();
            const std::string before = Value(*entity, "origin");
            const Vector originBefore = entity->RenderOrigin();
            const BBox boxBefore = entity->m_Bounds;

            entity->BeginTransform();
            if (fitted)
            {
                document->m_pBoxGizmo->m_vMins = Vector(8, 0, 0);
                document->m_pBoxGizmo->m_vMaxs = Vector(18, 10, 10);
                // Fitting 0..10 to 8..18 along x makes the same 8-unit shift as the Move in the
                // other branch.
                entity->FitToBox(document->m_pBoxGizmo, BBox{3, Vector(0, 0, 0), Vector(10, 10, 10)});
            }
            else
                entity->Move(Vector(8, 0, 0));
            entity->EndTransform();
            entity->WriteOriginKey();
            const std::string after = Value(*entity, "origin");
            const Vector originAfter = entity->RenderOrigin();
            // Guards that the change did move the entity, so the comparisons below test something.
            ASSERT_NE(after, before);

            document->m_pHistory->Undo();
            EXPECT_EQ(entity->RenderOrigin(), originBefore);
            EXPECT_EQ(entity->m_Bounds.mins, boxBefore.mins);
            EXPECT_EQ(entity->m_Bounds.maxs, boxBefore.maxs);
            entity->WriteOriginKey();
            // After undo the rewritten key matches the earlier save to the last digit.
            EXPECT_EQ(Value(*entity, "origin"), before);

            document->m_pHistory->Redo();
            EXPECT_EQ(entity->RenderOrigin(), originAfter);
            entity->WriteOriginKey();
            // After redo the rewritten key matches the save made after the change.
            EXPECT_EQ(Value(*entity, "origin"), after);
        }
}

TEST_F(EntityTest, RemovingAnEntityUnlinksItsBrushesAndDropsItFromTheSelection)
{
    auto* entity = new QTE_Entity;
    // AddEntity gives the entity its document index, which the brush's group index is taken from
    // below.
    document->AddEntity(entity);
    QTE_BrushObject* brush = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    // These link fields are set by hand, so that removal has links to clear.
    brush->m_iEntity = 1;
    brush->m_pParentGroup = entity;
    brush->m_iGroupIndex = entity->m_iIndexInDocument;
    entity->AddObject(brush);
    Select(entity);

    document->RemoveEntity(entity);

    // Removing the entity clears each link field on its member brush.
    EXPECT_EQ(brush->m_pParentGroup, nullptr);
    EXPECT_EQ(brush->m_iGroupIndex, -1);
    EXPECT_EQ(brush->m_iEntity, -1);
    // The brush stays selected after its entity is removed.
    ASSERT_EQ(document->m_Selection.count, 1u) << "selecting the entity selected its brush";
    EXPECT_EQ(document->m_Selection[0], brush);
    EXPECT_EQ(document->m_Entities.count, 1u) << "the world entity stays";
    // Deleting the brush and then undoing the delete leaves nothing selected.
    document->DeleteSelection();
    document->m_pHistory->Undo();
    EXPECT_EQ(document->m_Selection.count, 0u);
}

TEST_F(EntityTest, AddedEntitiesKnowTheirPlaceInTheEntityList)
{
    QTE_Entity* first = AddPointEntity("light", Vector(0, 0, 0));
    QTE_Entity* second = AddPointEntity("light", Vector(0, 0, 0));
    // Index 0 is the world entity, so added entities count from 1 in the order they were added.
    EXPECT_EQ(first->m_iIndexInDocument, 1) << "the world entity is first";
    EXPECT_EQ(second->m_iIndexInDocument, 2);
    EXPECT_EQ(first->m_pDocument, document.get());
}

TEST_F(EntityTest, AnimationsAdvanceByFrameRateTimesFrameTime)
{
    QTE_Entity* entity = AddPointEntity("light", Vector(0, 0, 0));
    entity->m_Render.frameRate = 10.0f;
    document->m_fFrameTime = 0.25f;
    document->AdvanceEntityAnimations();
    // The frame advances by frameRate times frame time: 10 x 0.25 = 2.5.
    EXPECT_EQ(+entity->m_Render.frame, 2.5f);
}

// An origin whose first number does not read is refused where every path that sets keys reads them: the
// entity stays, the key takes its place, and the console names the entity and the value, as for a far origin.
TEST_F(EntityTest, AnUnreadableOriginIsRefusedWithALineAndTheKeyKeepsThePlace)
{
    // Values whose first number does not read as a finite number: not-a-number, both infinities
    // and plain text.
    for (const char* typed : {"nan nan nan", "inf 0 0", "-inf", "text"})
    {
        SCOPED_TRACE(typed);
        QTE_Entity* entity = AddPointEntity("info_player_start", Vector(16, 400, 0));
        // The written key holds the entity's current place, and a refused origin puts that text
        // back.
        entity->WriteOriginKey();
        const std::string place = Value(*entity, "origin");
        entity->SetKeyValue(entity->FindKey("origin"), typed);
        // Clearing the console lets the check find the line this read writes; the entity was added
        // last and the world is 0, so its number is the entity count minus 1.
        console.lines.clear();
        entity->ReadKeyValues();
        // Refusal leaves the entity where it was and puts the key back to the text written above.
        EXPECT_EQ(entity->BoundsCentre(), Vector(16, 400, 0));
        EXPECT_EQ(Value(*entity, "origin"), place);
        // Named by its place in the map's file, the world first, as the loader names a brush's entity.
        EXPECT_TRUE(console.Contains("Сущность " + std::to_string(document->m_Entities.count - 1) +
                                     " (info_player_start): origin \"" + typed + "\""));
    }
    // An empty origin names no place and is left for saving to write, without a line.
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(16, 400, 0));
    entity->AppendKey("origin", "", nullptr);
    console.lines.clear();
    entity->ReadKeyValues();
    EXPECT_EQ(entity->BoundsCentre(), Vector(16, 400, 0));
    EXPECT_TRUE(console.lines.empty());
}
