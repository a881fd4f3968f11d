/*
 * Tests that an entity key action gives back an entity's keys, class and place on undo and redo
 * through the document history. Each test builds a start entity and snapshots its keys with Keys
 * as strings in order. It then runs an edit between CaptureBefore and CaptureAfter and pushes the
 * action. After an undo or redo the entity is found again by object id through Live, since the
 * object may have been replaced. Record also re-reads the keys and rewrites the origin key, so the
 * captured state matches what a save writes.
 */
#include "document/EntityKeysAction.h"

#include "document/BoxGizmo.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "tests/document/EntityFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using KeyList = std::vector<std::string>;

// The class name, then each key as "name=value", in order.
KeyList Keys(const QTE_Entity& entity)
{
    // A null class reads as "<no class>", so a snapshot of an unbound entity still compares.
    KeyList keys{entity.m_pClass ? entity.m_szClassName : "<no class>"};
    for (const qteObjectKeyValue_s& key : entity.m_Keys)
        keys.push_back(std::string(key.key) + '=' + key.value);
    return keys;
}

// The keys given again in order, the one of the old name under the new name.
void RenameKey(QTE_Entity* entity, const char* from, const char* to)
{
    // Names and values are copied out first because the key list is cleared before they are
    // appended again. Every key comes back with a null property.
    KeyList names;
    KeyList values;
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
    {
        names.emplace_back(std::string(key.key) == from ? to : key.key);
        values.emplace_back(key.value);
    }
    entity->m_Keys.clear();
    for (size_t i = 0; i < names.size(); ++i)
        entity->AppendKey(names[i].c_str(), values[i].c_str(), nullptr);
}

struct KeyEdit
{
    const char* name;
    std::function<void(QTE_Entity*)> edit;
};

// Each row changes the keys in a different way. The last one, origin, moves the entity from x 16
// to x -8 once Record re-reads the keys.
const KeyEdit KEY_EDITS[] = {
    {"value", [](QTE_Entity* e) { e->SetKeyValue(e->FindKey("targetname"), "door1"); }},
    {"added", [](QTE_Entity* e) { e->AppendKey("extra", "1", nullptr); }},
    {"removed", [](QTE_Entity* e) { e->m_Keys.erase(static_cast<uint32_t>(e->FindKey("angles"))); }},
    {"renamed", [](QTE_Entity* e) { RenameKey(e, "customkey", "otherkey"); }},
    {"origin", [](QTE_Entity* e) { e->SetKeyValue(e->FindKey("origin"), "-8 400 0"); }},
};

class EntityKeysActionTest : public ::testing::Test, public EntityDocumentFixture
{
protected:
    QTE_Entity* Start()
    {
        // The class declares targetname and angles, which the value and removed edits look up.
        // WriteOriginKey gives the origin key that the origin edit sets.
        QTE_Entity* entity = AddPointEntity("info_player_start", Vector(16, 400, 0));
        entity->AppendKey("customkey", "keepme", nullptr);
        entity->WriteOriginKey();
        return entity;
    }
    QTE_Entity* Live(int32_t id)
    {
        QTE_SelectableObject* object = document->FindObjectById(id);
        // This returns null when the id is gone or names something other than an entity, so a test
        // can assert that the entity is absent.
        return object && object->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(object) : nullptr;
    }
    // Runs the edit between the two captures and pushes the action as one step.
    void Record(QTE_Entity* entity, const std::function<void(QTE_Entity*)>& edit)
    {
        auto* action = new QTE_EntityKeysAction;
        // The before capture must come before the edit, and the after capture must come after the
        // key re-read and origin rewrite, or the two snapshots would not bracket the change.
        action->CaptureBefore(entity);
        edit(entity);
        // This applies the edited keys to the entity, so an origin edit moves it before the after
        // capture.
        entity->ReadKeyValues();
        // The origin key as saving writes it.
        entity->WriteOriginKey();
        action->CaptureAfter(entity);
        // Each recorded edit must change something, or the undo checks that follow would prove
        // nothing.
        EXPECT_TRUE(action->ChangesMap());
        // The history is given the heap action; the test never deletes it.
        document->m_pHistory->PushAction(action);
    }
    QTE_HistoryTracker& History() { return *document->m_pHistory; }
};
} // namespace

TEST_F(EntityKeysActionTest, UndoAndRedoGiveBackTheKeysInOrderAndThePlace)
{
    for (const KeyEdit& row : KEY_EDITS)
    {
        SCOPED_TRACE(row.name);
        QTE_Entity* entity = Start();
        const int32_t id = entity->m_iObjectId;
        const KeyList before = Keys(*entity);
        const Vector placeBefore = entity->BoundsCentre();
        Record(entity, row.edit);
        const KeyList after = Keys(*entity);
        const Vector placeAfter = entity->BoundsCentre();
        ASSERT_NE(before, after);

        // The flag is cleared so the check below proves that the undo itself marks the document
        // modified.
        document->m_iModified = DOC_UNMODIFIED;
        History().Undo();
        EXPECT_EQ(Keys(*Live(id)), before);
        EXPECT_EQ(Live(id)->BoundsCentre(), placeBefore);
        EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
        History().Redo();
        EXPECT_EQ(Keys(*Live(id)), after);
        EXPECT_EQ(Live(id)->BoundsCentre(), placeAfter);
        // The drawn origin must follow the restored place as well as the box.
        EXPECT_EQ(Live(id)->RenderOrigin(), placeAfter);
    }
}

TEST_F(EntityKeysActionTest, ClassChangeIsUndoneByNameWithItsPropertiesAndBox)
{
    QTE_Entity* entity = Start();
    const int32_t id = entity->m_iObjectId;
    const KeyList before = Keys(*entity);
    const BBox boxBefore = entity->m_Bounds;
    // After this the class name heads the snapshot, which the assert below checks.
    Record(entity, [this](QTE_Entity* e) { e->SetClass(FindClass("light"), QTE_Entity::AddedKeys::EMPTY); });
    const KeyList after = Keys(*entity);
    ASSERT_EQ(after.front(), "light");

    History().Undo();
    QTE_Entity* undone = Live(id);
    // The undo rebinds by class name. Targetname gets the class's property back, customkey stays
    // without one, and the box and colour come from info_player_start again.
    EXPECT_EQ(Keys(*undone), before);
    EXPECT_EQ(undone->m_pClass, FindClass("info_player_start"));
    EXPECT_EQ(undone->m_Keys[undone->FindKey("targetname")].property,
              FindClass("info_player_start")->FindProperty("targetname"));
    EXPECT_EQ(undone->m_Keys[undone->FindKey("customkey")].property, nullptr);
    EXPECT_EQ(undone->m_Bounds.mins, boxBefore.mins);
    EXPECT_EQ(undone->m_Bounds.maxs, boxBefore.maxs);
    EXPECT_EQ(undone->m_vColor, FindClass("info_player_start")->m_vColor);
    History().Redo();
    EXPECT_EQ(Keys(*Live(id)), after);
    EXPECT_EQ(Live(id)->m_pClass, FindClass("light"));
}

// A move is no edit of the keys: undoing a key edit made after it leaves the entity where it was moved,
// though its origin key was not written since.
TEST_F(EntityKeysActionTest, UndoKeepsAPlaceTheOriginKeyWasNotWrittenFrom)
{
    QTE_Entity* entity = Start();
    // This moves the entity without writing the origin key, so the key still says x 16 while the
    // entity sits at x -8.
    entity->SetOrigin(Vector(-8, 400, 0));
    // The action is captured directly, not through Record, so nothing rewrites the origin key
    // before or after the edit.
    auto* action = new QTE_EntityKeysAction;
    action->CaptureBefore(entity);
    entity->SetKeyValue(entity->FindKey("targetname"), "door1");
    action->CaptureAfter(entity);
    document->m_pHistory->PushAction(action);
    History().Undo();
    // The undo must not move the entity back to where the stale origin key points.
    EXPECT_EQ(entity->BoundsCentre(), Vector(-8, 400, 0));
    History().Redo();
    EXPECT_EQ(entity->BoundsCentre(), Vector(-8, 400, 0));
}

// A place off the grid, whose box's middle is its origin key only to a rounding: undo and redo of a key
// edit or a class change give back, to the last digit, the origin key the saves before and after it wrote.
TEST_F(EntityKeysActionTest, UndoAndRedoGiveBackTheOriginKeyASaveWrote)
{
    // The first two places are off the grid and carry rounding in their last digits; the third is
    // whole.
    const char* places[] = {"32.500015 -79.999992 8.500000", "-1000.299988 0.100000 7.700000",
                            "64.000000 80.000000 36.000000"};
    const std::pair<const char*, const char*> classes[] = {{"info_player_start", "light"},
                                                           {"light", "info_player_start"}};
    // Two classes, two kinds of edit and three places make twelve runs.
    for (const auto& [className, otherClass] : classes)
        for (const bool classChanged : {false, true})
            for (const char* place : places)
            {
                SCOPED_TRACE(std::string(className) + " at " + place +
                             (classChanged ? ", class changed" : ", angles added"));
                QTE_Entity* entity = AddPointEntity(className, Vector(0, 0, 0));
                entity->AppendKey("origin", place, nullptr);
                entity->ReadKeyValues();
                // This is the origin key in the form a save writes, which the text after undo and
                // redo must equal exactly.
                entity->WriteOriginKey();
                const int32_t id = entity->m_iObjectId;
                const std::string before = entity->m_Keys[entity->FindKey("origin")].value;
                Record(entity,
                       [this, classChanged, other = otherClass](QTE_Entity* e)
                       {
                           if (classChanged)
                               e->BindClassInPlaceOfKey(FindClass(other), QTE_Entity::AddedKeys::EMPTY);
                           else
                               e->AppendKey("angles", "0 90 0", nullptr);
                       });
                const std::string after = entity->m_Keys[entity->FindKey("origin")].value;

                History().Undo();
                // The key is rewritten as a save would do, then compared with the text before the
                // edit, down to the last digit.
                Live(id)->WriteOriginKey();
                EXPECT_EQ(Live(id)->m_Keys[Live(id)->FindKey("origin")].value, before);
                History().Redo();
                Live(id)->WriteOriginKey();
                EXPECT_EQ(Live(id)->m_Keys[Live(id)->FindKey("origin")].value, after);
            }
}

// The entity a step recorded may have been deleted and brought back as another object since.
TEST_F(EntityKeysActionTest, UndoFindsTheEntityAgainByIdAfterItWasReplaced)
{
    QTE_Entity* entity = Start();
    const int32_t id = entity->m_iObjectId;
    const KeyList before = Keys(*entity);
    Record(entity, [](QTE_Entity* e) { e->SetKeyValue(e->FindKey("customkey"), "changed"); });
    const KeyList after = Keys(*entity);
    // The deletion goes through the selection, so it is its own history step after the key edit.
    Select(entity);
    document->DeleteSelection();
    ASSERT_EQ(Live(id), nullptr);

    // The first undo brings the deleted entity back; the second undoes the key edit on whatever
    // object now holds the id.
    History().Undo();
    ASSERT_NE(Live(id), nullptr);
    History().Undo();
    EXPECT_EQ(Keys(*Live(id)), before);
    History().Redo();
    EXPECT_EQ(Keys(*Live(id)), after);
}

TEST_F(EntityKeysActionTest, SameClassAndKeysChangeNothing)
{
    QTE_Entity* entity = Start();
    // This action is kept off the history; only ChangesMap and Name are checked.
    QTE_EntityKeysAction action;
    action.CaptureBefore(entity);
    action.CaptureAfter(entity);
    // Before it is captured, too, nothing is recorded.
    QTE_EntityKeysAction empty;
    empty.CaptureBefore(entity);
    // With no after capture, ChangesMap is false.
    EXPECT_FALSE(empty.ChangesMap());
    EXPECT_FALSE(action.ChangesMap());
    EXPECT_STREQ(action.Name(), "Изменение свойств сущности");
}

TEST_F(EntityKeysActionTest, AnEntityThatIsGoneIsSkippedWithALine)
{
    QTE_Entity* entity = Start();
    const int32_t id = entity->m_iObjectId;
    Record(entity, [](QTE_Entity* e) { e->AppendKey("extra", "1", nullptr); });
    // The object is removed outside the history, so the top step is still the key edit.
    document->RemoveObject(entity);
    ASSERT_EQ(Live(id), nullptr);
    // The console is cleared so the check only matches what this undo logs.
    console.lines.clear();
    History().Undo();
    // The logged line names the id of the missing entity.
    EXPECT_TRUE(console.Contains("сущность " + std::to_string(id) + " не найдена"));
}

// With nothing selected the box is no object's: a box drawn for a new brush keeps its place through the
// undo and redo of a key edit, here of a light whose box is its reach.
TEST_F(EntityKeysActionTest, UndoAndRedoWithNothingSelectedLeaveTheDrawnBox)
{
    QTE_Entity* entity = Start();
    Record(entity, [this](QTE_Entity* e) { e->SetClass(FindClass("light"), QTE_Entity::AddedKeys::EMPTY); });
    // With nothing selected, the box gizmo belongs to no object.
    document->ClearSelection();
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    box->m_vMins = Vector(-32, -32, 0);
    box->m_vMaxs = Vector(32, 32, 64);
    box->Show();

    // Undo runs first and then redo, and each is checked against the same drawn box.
    for (const bool undo : {true, false})
    {
        SCOPED_TRACE(undo ? "undo" : "redo");
        undo ? History().Undo() : History().Redo();
        EXPECT_TRUE(box->IsVisible());
        EXPECT_EQ(box->m_vMins, Vector(-32, -32, 0));
        EXPECT_EQ(box->m_vMaxs, Vector(32, 32, 64));
    }
}
