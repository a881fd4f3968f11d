// Copy and paste between maps of two games through the main window. A paste keeps every key of an entity,
// its class too: a class the map's game does not know stays as the "classname" key, as the import of a
// map file keeps it, and a paste into a map of a game that knows it binds it again.
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "tests/ui/MapInMainWindow.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr const char* HALF_LIFE_CLASSES =
    "@SolidClass = worldspawn : \"World\" []\n"
    "@SolidClass = func_wall : \"Wall\" [ targetname(target_source) : \"Name\" ]\n"
    "@SolidClass = func_door : \"Door\" [ targetname(target_source) : \"Name\" ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ _light(color255) : \"Brightness\" : "
    "\"255 255 128 200\" ]\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Start\" []\n";
// A compiler's own FGD: it knows none of the map's classes.
constexpr const char* COMPILER_CLASSES = "@SolidClass = worldspawn : \"World\" []\n"
                                         "@PointClass = info_texlights : \"Texture lights\" []\n";

class MainWindowClipboard : public MapInMainWindow
{
protected:
    MainWindowClipboard() : MapInMainWindow(HALF_LIFE_CLASSES, COMPILER_CLASSES) {}

    // A 32-unit brush drawn at the corner and turned into a brush entity of the class, named.
    void BrushEntity(const Vector& corner, const char* className, const char* name)
    {
        DrawBrush(corner, corner + Vector(32, 32, 0));
        Click(VIEW_XY, corner + Vector(0, 16, 0));
        Document().TurnSelectionToBrushEntity(Document().m_pFGDLoader->FindClass(className));
        QTE_Entity* entity = Document().m_Entities[Document().m_Entities.count - 1];
        ASSERT_EQ(entity->m_Objects.count, 1u);
        entity->SetKeyValue(entity->FindKey("targetname"), name);
        Key(Qt::Key_Escape);
    }
    // A box dragged round the whole map and Enter, then Ctrl+C.
    void CopyAll()
    {
        Click(VIEW_XY, Vector(400, 400, 0));
        Drag(VIEW_XY, Vector(-200, -200, 0), Vector(200, 200, 0));
        Key(Qt::Key_Return);
        ASSERT_GT(Document().m_Selection.count, 0u);
        Key(Qt::Key_C, Qt::ControlModifier);
    }
};

// Each entity besides the world, sorted: its bound class ("-" without one), its "classname" key when it
// has one, its name and brightness and its brush count.
std::vector<std::string> ClassLines(const QTE_Document& document)
{
    std::vector<std::string> entities;
    for (QTE_Entity* entity : document.m_Entities)
    {
        if (entity == document.m_pWorldspawn)
            continue;
        std::string line = entity->m_pClass ? entity->m_pClass->m_szName : "-";
        for (const char* key : {"classname", "targetname", "_light"})
        {
            const int index = entity->FindKey(key);
            if (index >= 0 && entity->m_Keys[index].value[0])
                line += std::string(" ") + key + "=" + entity->m_Keys[index].value;
        }
        line += " brushes=" + std::to_string(entity->m_Objects.count);
        entities.push_back(line);
    }
    std::sort(entities.begin(), entities.end());
    return entities;
}
} // namespace

TEST_F(MainWindowClipboard, APasteIntoAMapOfAGameWithoutTheClassesKeepsThemAndAPasteBackBindsThem)
{
    BrushEntity(Vector(-128, 64, 0), "func_wall", "стена");
    BrushEntity(Vector(-64, 64, 0), "func_door", "дверь");
    PointEntity("light", Vector(0, 80, 16), "_light", "10 20 30 40");
    PointEntity("info_player_start", Vector(64, 80, 36), "angle", "90");
    DrawBrush(Vector(32, -96, 0), Vector(64, -64, 0));
    const std::vector<std::string> bound = {
        "func_door targetname=дверь brushes=1",
        "func_wall targetname=стена brushes=1",
        "info_player_start brushes=0",
        "light _light=10 20 30 40 brushes=0",
    };
    ASSERT_EQ(ClassLines(Document()), bound);
    CopyAll();
    // Closed unsaved, so that the map of the other game is the only one it saves and opens again.
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    Trigger("miCloseCurrentDoc");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->DocumentWindows().empty());

    EditMap(NewMapOf(1));
    Key(Qt::Key_V, Qt::ControlModifier);
    const std::vector<std::string> asKeys = {
        "- classname=func_door targetname=дверь brushes=1",
        "- classname=func_wall targetname=стена brushes=1",
        "- classname=info_player_start brushes=0",
        "- classname=light _light=10 20 30 40 brushes=0",
    };
    EXPECT_EQ(ClassLines(Document()), asKeys);
    EXPECT_EQ(Brushes().size(), 3u);

    // The map saved and opened again in its game holds the classes; copied from there into a map of the
    // first game, they are bound again.
    ChooseGameWhenAsked(1);
    QTE_Document* reopened = SaveCloseAndReopen(prompts, app.dir().file("другая игра.tqm"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ClassLines(*reopened), asKeys);
    EditMap(window->ActiveDocumentWindow());
    CopyAll();
    EditMap(NewMapOf(0));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ClassLines(Document()), bound);
    EXPECT_EQ(Brushes().size(), 3u);
}

// A func_wall of two brushes, a cutter drawn over both and carved out: the pieces keep the colour of their
// entity. The func_wall picked, cut with Ctrl+X and pasted back with Ctrl+V is the same map, each piece in
// its own colour, and undoing the paste and the cut gives the same map again.
TEST_F(MainWindowClipboard, ACarvedBrushEntityCutAndPastedInPlaceKeepsItsColours)
{
    DrawBrush(Vector(-128, -96, 0), Vector(-96, -64, 0));
    DrawBrush(Vector(-64, -96, 0), Vector(-32, -64, 0));
    Click(VIEW_XY, Vector(-128, -80, 0));
    CtrlClick(Vector(-64, -80, 0));
    Document().TurnSelectionToBrushEntity(Document().m_pFGDLoader->FindClass("func_wall"));
    Key(Qt::Key_Escape);
    DrawBrush(Vector(-112, -112, 0), Vector(-48, -48, 0));
    Click(VIEW_XY, Vector(-112, -56, 0));
    Trigger("miCarve");
    Key(Qt::Key_Escape);
    const size_t brushes = Brushes().size();
    QTE_Entity* wall = Document().m_Entities[Document().m_Entities.count - 1];
    ASSERT_EQ(brushes, 3u) << "the cutter and a piece of each brush";
    ASSERT_EQ(wall->m_Objects.count, 2u);
    ASSERT_NE(wall->m_Objects[0]->m_Bounds.maxs.x, -96.0f) << "the carve cut the first brush";

    Click(VIEW_XY, Vector(-128, -80, 0));
    ASSERT_GT(Document().m_Selection.count, 1u) << "a click picks the func_wall with its pieces";
    const std::string carved = Saved();
    Key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Brushes().size(), 1u) << "the cutter alone stays";
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Brushes().size(), brushes);
    EXPECT_EQ(Difference(Saved(), carved), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), carved), "");
}
