#include "scripting/LuaState.h"

#include "core/ActiveDocument.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/ObjectAction.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FileContents.h"
#include "tests/support/MapDocumentFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
QTE_Document* g_scriptedMap = nullptr;

// Scripts run on the active map, one of the fixture's game that OpenMapWith makes.
class LuaClassKeyTest : public ::testing::Test
{
protected:
    LuaClassKeyTest()
    {
        QTE_SetActiveDocumentQuery([] { return g_scriptedMap; });
    }
    ~LuaClassKeyTest() override
    {
        g_scriptedMap = nullptr;
        QTE_SetActiveDocumentQuery(nullptr);
    }

    // A new active map holding the entity the function makes in it.
    QTE_Entity* OpenMapWith(QTE_Entity* (*make)(QTE_Document*))
    {
        document = maps.NewDocument();
        g_scriptedMap = document.get();
        return make(document.get());
    }

    void Run(const std::string& script)
    {
        QTE_LuaState state(script.c_str());
        state.Run();
    }

    // The map's bytes as saving writes them to the file.
    std::string Saved(QTE_Document* map, const char* name)
    {
        const std::string path = maps.dir.file(name);
        EXPECT_TRUE(map->SaveToFile(path.c_str(), nullptr)) << name;
        return ReadWholeFile(path);
    }

    static QTE_Entity* Light(QTE_Document* map)
    {
        return MapDocumentFixture::AddEntity(map, "light", Vector(32, 32, 32));
    }

    MapDocumentFixture maps;
    std::unique_ptr<QTE_Document> document;
    ConsoleLines console;
};

std::string SetKeyScript(const QTE_Entity* entity, const char* key, const char* value)
{
    return "EntWork.SetEntityKey(" + std::to_string(entity->m_iObjectId) + ", \"" + key + "\", \"" + value +
           "\")";
}
} // namespace

// A class the game knows, named by a script, is bound as a map's import binds it: the entity's one class
// name, its other keys kept; the saved map reopens as it was saved, and undo and redo give back the bytes.
TEST_F(LuaClassKeyTest, AKnownClassIsBoundInPlaceOfTheKeyAndTheMapReopensAsSaved)
{
    for (const char* key : {"classname", "ClassName"})
    {
        QTE_Entity* entity = OpenMapWith(Light);
        entity->AppendKey("targetname", "lamp", nullptr);
        const std::string before = Saved(document.get(), "before.tqm");
        const size_t steps = document->m_pHistory->m_UndoList.size();

        Run(SetKeyScript(entity, key, "info_player_start"));
        ASSERT_NE(entity->m_pClass, nullptr) << key;
        EXPECT_STREQ(entity->m_szClassName, "info_player_start") << key;
        for (const qteObjectKeyValue_s& each : entity->m_Keys)
        {
            EXPECT_NE(strcasecmp(each.key, "classname"), 0) << key << ": " << each.value;
            EXPECT_EQ(each.property, entity->m_pClass->FindProperty(each.key)) << key << ": " << each.key;
        }
        ASSERT_GE(entity->FindKey("targetname"), 0) << key;
        EXPECT_STREQ(entity->m_Keys[entity->FindKey("targetname")].value, "lamp") << key;
        ASSERT_GE(entity->FindKey("light"), 0) << key;
        EXPECT_STREQ(entity->m_Keys[entity->FindKey("light")].value, "200") << key;
        const std::vector<QTE_ObjectAction*>& undo = document->m_pHistory->m_UndoList;
        ASSERT_GT(undo.size(), steps) << key;
        for (size_t i = steps; i < undo.size(); ++i)
        {
            EXPECT_STREQ(undo[i]->Name(), "Скрипт") << key;
            EXPECT_EQ(undo[i]->m_iGroupId, undo[steps]->m_iGroupId) << key;
        }

        const std::string after = Saved(document.get(), "after.tqm");
        ASSERT_TRUE(after != before) << key;
        std::unique_ptr<QTE_Document> reopened = maps.NewDocument();
        ASSERT_TRUE(reopened->LoadFromFile(maps.dir.file("after.tqm").c_str(), nullptr)) << key;
        ASSERT_EQ(reopened->m_Entities.count, document->m_Entities.count) << key;
        const QTE_Entity* back = reopened->m_Entities[reopened->m_Entities.count - 1];
        EXPECT_STREQ(back->m_pClass ? back->m_szClassName : "", "info_player_start") << key;
        EXPECT_LT(back->FindKey("classname"), 0) << key;
        EXPECT_TRUE(Saved(reopened.get(), "reopened.tqm") == after) << key;

        document->m_pHistory->Undo();
        EXPECT_STREQ(entity->m_szClassName, "light") << key;
        EXPECT_TRUE(Saved(document.get(), "undone.tqm") == before) << key;
        document->m_pHistory->Redo();
        EXPECT_TRUE(Saved(document.get(), "redone.tqm") == after) << key;
    }
}

// An entity that has a class keeps it rather than take a name the game does not know: the script is told
// on the console, and the map and its history stay as they were.
TEST_F(LuaClassKeyTest, AnUnknownClassIsRefusedOnAnEntityWithAClass)
{
    QTE_Entity* entity = OpenMapWith(Light);
    const std::string before = Saved(document.get(), "before.tqm");
    const size_t steps = document->m_pHistory->m_UndoList.size();

    Run(SetKeyScript(entity, "classname", "monster_nowhere"));
    EXPECT_TRUE(console.Contains("SetEntityKey(): неизвестный класс monster_nowhere"));
    EXPECT_STREQ(entity->m_szClassName, "light");
    EXPECT_LT(entity->FindKey("classname"), 0);
    EXPECT_EQ(document->m_pHistory->m_UndoList.size(), steps);
    EXPECT_TRUE(Saved(document.get(), "after.tqm") == before);
}

// An entity the game has no class for is named by its "classname" key alone: a script sets that key, and
// the map reopens with the one name it was saved with.
TEST_F(LuaClassKeyTest, AnEntityWithoutAClassKeepsTheNameAsItsKey)
{
    QTE_Entity* entity = OpenMapWith(
        [](QTE_Document* map)
        {
            auto* unknown = new QTE_Entity;
            unknown->AppendKey("classname", "monster_old", nullptr);
            unknown->SetOrigin(Vector(64, 0, 16));
            map->AddEntity(unknown);
            return unknown;
        });

    Run(SetKeyScript(entity, "classname", "monster_new"));
    EXPECT_EQ(entity->m_pClass, nullptr);
    int names = 0;
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
        names += strcasecmp(key.key, "classname") == 0;
    EXPECT_EQ(names, 1);
    EXPECT_STREQ(entity->m_Keys[entity->FindKey("classname")].value, "monster_new");

    const std::string after = Saved(document.get(), "after.tqm");
    std::unique_ptr<QTE_Document> reopened = maps.NewDocument();
    ASSERT_TRUE(reopened->LoadFromFile(maps.dir.file("after.tqm").c_str(), nullptr));
    EXPECT_TRUE(Saved(reopened.get(), "reopened.tqm") == after);
}
