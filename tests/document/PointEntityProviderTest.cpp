/*
 * Checks the provider a new map adds for point entity classes: its list of the game's point
 * classes, the preselected default, where a chosen class is sent, and the entities it creates. The
 * fixture makes its document the active one through a query that reads a file-scope pointer, and
 * finds the provider by its kind among the document's providers. RecordedObjectList stands in for
 * the list view and records the items added and the index selected. The last tests create entities
 * with and without a known class and check their keys, bounds, colour and status text.
 */
#include "document/PointEntityProvider.h"

#include "core/ActiveDocument.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "tests/document/EntityFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The query's lambda captures nothing, so it reaches the document through this pointer.
QTE_Document* g_providerDocument = nullptr;

struct RecordedObjectList : QTE_ObjectListView
{
    std::vector<std::pair<std::string, int>> items;
    // Starts at -2, which is neither an index nor the -1 "not found", so a missing SelectItem call
    // shows.
    int selected = -2;

    void AddItem(const char* text, int data) override { items.emplace_back(text, data); }
    void SelectItem(int index) override { selected = index; }
};

class PointEntityProviderTest : public ::testing::Test, public EntityDocumentFixture
{
protected:
    PointEntityProviderTest()
    {
        g_providerDocument = document.get();
        QTE_SetActiveDocumentQuery([] { return g_providerDocument; });
    }
    ~PointEntityProviderTest() override { QTE_SetActiveDocumentQuery(nullptr); }

    QTE_PointEntOF* Provider() const
    {
        // The first provider whose kind is point entities is returned; null when there is none.
        for (QTE_ObjectProvider* provider : document->m_Providers)
        {
            if (provider->Kind() == PROVIDER_POINT_ENTITIES)
                return static_cast<QTE_PointEntOF*>(provider);
        }
        return nullptr;
    }
};
} // namespace

TEST_F(PointEntityProviderTest, ListsTheGamesPointClassesAndPreselectsTheDefault)
{
    QTE_PointEntOF* provider = Provider();
    ASSERT_NE(provider, nullptr) << "a new map adds the provider";
    EXPECT_STREQ(provider->Name(), "<Точечные сущности>");

    strcpy(config.m_szDefaultPointEntity, "light");
    RecordedObjectList list;
    provider->FillObjectList(list);
    // Only point classes are listed, each with its list index as data, and the default "light" is
    // selected at index 1.
    EXPECT_EQ(list.items, (std::vector<std::pair<std::string, int>>{{"info_player_start", 0}, {"light", 1}}));
    EXPECT_EQ(list.selected, 1);

    strcpy(config.m_szDefaultPointEntity, "func_wall");
    RecordedObjectList other;
    provider->FillObjectList(other);
    EXPECT_EQ(other.selected, -1) << "a solid class is not listed";
}

TEST_F(PointEntityProviderTest, AGameWithoutPointClassesListsNothing)
{
    dir.write("solid.fgd", "@SolidClass = worldspawn : \"World\" []\n");
    qte_game_cfg_s solidOnly{};
    std::string path = dir.file("solid.fgd");
    // The loader takes a non-const char array of paths, so the string's buffer is passed.
    char* files[1] = {path.data()};
    solidOnly.m_iFGDCount = 1;
    solidOnly.m_pszFGDFiles = files;
    // The class registry deletes the collection.
    QTE_PointEntOF provider(new QTE_FGDLoader(&solidOnly));

    RecordedObjectList list;
    provider.FillObjectList(list);
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, -1);
}

TEST_F(PointEntityProviderTest, ChoosingAClassReachesOnlyThePointEntityTool)
{
    // Index 1 is "light" in the list; with another tool active the choice is dropped.
    Provider()->OnObjectChosen(1);
    EXPECT_EQ(viewWindow.toolClassName, "") << "another tool is active";

    viewWindow.toolId = QTE_DocumentWindowLink::TOOL_POINT_ENTITY;
    Provider()->OnObjectChosen(1);
    EXPECT_EQ(viewWindow.toolClassName, "light");
    EXPECT_EQ(viewWindow.toolClass, FindClass("light"));
}

// The FGD's defaults, not the value the properties window last staged: a placed light gives light.
TEST_F(PointEntityProviderTest, APlacedEntityHasEveryClassKeyWithItsFgdDefault)
{
    // A staged "0 90 0" is set on the class property; the created entity still gets the FGD
    // default below.
    strcpy(FindClass("info_player_start")->FindProperty("angles")->m_szLastValue, "0 90 0");
    QTE_Entity* entity = document->CreatePointEntity("info_player_start", Vector(64, 32, 16));

    // The loader gives every point class its "spawnflags"; no flag of it is set by default.
    std::vector<std::pair<std::string, std::string>> keys;
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
    {
        keys.emplace_back(key.key, key.value);
        // Each key points at its class's property of the same name.
        EXPECT_EQ(key.property, FindClass("info_player_start")->FindProperty(key.key));
    }
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::string>>{
                        {"angles", "0 0 0"}, {"targetname", ""}, {"spawnflags", ""}}));
    QTE_Entity* light = document->CreatePointEntity("light", Vector(0, 0, 0));
    ASSERT_GE(light->FindKey("_light"), 0);
    EXPECT_STREQ(light->m_Keys[light->FindKey("_light")].value, "255 255 128 200");
    // The position is kept as the render origin, not as an "origin" key, and no "classname" key is
    // added.
    EXPECT_EQ(entity->FindKey("origin"), -1);
    EXPECT_EQ(entity->FindKey("classname"), -1);
    EXPECT_EQ(entity->RenderOrigin(), Vector(64, 32, 16));
    EXPECT_EQ(entity->BoundsCentre(), Vector(64, 32, 16));
    EXPECT_EQ(entity->m_vColor, Vector(0, 1, 0)) << "the class colour, not the document's";
    EXPECT_FALSE(entity->m_bSelected);
}

TEST_F(PointEntityProviderTest, AnUnknownClassStillMakesAClasslessBox)
{
    QTE_Entity* entity = document->CreatePointEntity("no_such_class", Vector(0, 0, 8));
    EXPECT_EQ(entity->m_pClass, nullptr);
    EXPECT_EQ(entity->m_Keys.count, 0u);
    // With no class, the box is 32 units each way around the point: z 8 gives -8 to 24.
    EXPECT_EQ(entity->m_Bounds.mins, Vector(-16, -16, -8));
    EXPECT_EQ(entity->m_Bounds.maxs, Vector(16, 16, 24));
    entity->OnSelect(nullptr);
    // Selecting the classless entity puts "*" in panel 4 of the status bar.
    EXPECT_EQ(status.panels[4], "*");
}
