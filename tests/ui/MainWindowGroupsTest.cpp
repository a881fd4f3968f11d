// Grouping and ungrouping with Инструменты > Сгруппировать and Разгруппировать on a map of brush entities,
// loose brushes and groups: what the user sees after the command is what the map file keeps, so a map
// saved, closed, opened and saved again comes out the same.
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "document/ObjectGroup.h"
#include "persistence/TqmFormat.h"
#include "tests/support/ConsoleLines.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "views/DocumentWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* GROUPED_MAP_CLASSES = "@SolidClass = worldspawn : \"World\" []\n"
                                            "@SolidClass = func_wall : \"Wall\" []\n";

// Where a click in the top view picks each object: on a brush's left edge.
const Vector WALL_FIRST_BRUSH(-128, 80, 0);
const Vector WALL_SECOND_BRUSH(-128, 16, 0);
const Vector LOOSE_BRUSH(32, -80, 0);

class MainWindowGroups : public MapInMainWindow
{
protected:
    MainWindowGroups() : MapInMainWindow(GROUPED_MAP_CLASSES)
    {
        qte_game_cfg_s& game = *Document().m_pGameConfig;
        QTE_BoundedCopy(game.m_szDefaultBrushEntity, sizeof(game.m_szDefaultBrushEntity), "func_wall");
        DrawBrush(Vector(-128, 64, 0), Vector(-96, 96, 0));
        DrawBrush(Vector(-128, 0, 0), Vector(-96, 32, 0));
        Click(VIEW_XY, WALL_FIRST_BRUSH);
        CtrlClick(WALL_SECOND_BRUSH);
        ClickButton("btTurnToBrushEntity");
        Key(Qt::Key_Escape);
        DrawBrush(Vector(32, -96, 0), Vector(64, -64, 0));
        Key(Qt::Key_Escape);
    }

    // Each entity besides the world as its class and brush count, then each group as its member count.
    std::vector<std::string> Membership() const
    {
        std::vector<std::string> lines;
        for (QTE_Entity* entity : Document().m_Entities)
            if (entity != Document().m_pWorldspawn)
                lines.push_back(std::string(entity->m_szClassName) + " of " +
                                std::to_string(entity->m_Objects.count) + " brushes" +
                                (entity->m_pParentGroup ? ", grouped" : ""));
        for (QTE_ObjectGroup* group : Document().m_Groups)
            lines.push_back("group of " + std::to_string(group->m_Objects.count));
        return lines;
    }

    // The saved map without its map information record, which holds the views of the window it was
    // saved from and the editing time.
    std::string SavedLevel()
    {
        std::string bytes = Saved();
        int32_t at = 0;
        int32_t size = 0;
        const size_t entry = TQM_DIRECTORY_OFFSET + TQM_CHUNK_MAP_INFO * 8;
        if (bytes.size() < entry + 8)
            return bytes;
        memcpy(&at, bytes.data() + entry, 4);
        memcpy(&size, bytes.data() + entry + 4, 4);
        if (at > 0 && size > 0 && static_cast<size_t>(at) + size <= bytes.size())
            bytes.replace(at, size, size, '\0');
        return bytes;
    }
};
} // namespace

// A brush entity is no group: Разгруппировать leaves its brushes in it, while the loose brush beside it
// takes a colour of its own. Grouped again, the entity and the brush are one group, which the reopened
// map holds as the map did before it was closed.
TEST_F(MainWindowGroups, UngroupingLeavesABrushEntityWholeAndTheReopenedMapSavesTheSame)
{
    ASSERT_EQ(Membership(), (std::vector<std::string>{"func_wall of 2 brushes"}));
    Click(VIEW_XY, WALL_FIRST_BRUSH);
    CtrlClick(LOOSE_BRUSH);
    Trigger("miUngroup");
    EXPECT_EQ(Membership(), (std::vector<std::string>{"func_wall of 2 brushes"}));
    Trigger("miMergeToGroup");
    const std::vector<std::string> grouped{"func_wall of 2 brushes, grouped", "group of 2"};
    EXPECT_EQ(Membership(), grouped);
    const std::string before = SavedLevel();

    ASSERT_NE(SaveCloseAndReopen(prompts, app.dir().file("grouped.tqm")), nullptr);
    EditMap(window->ActiveDocumentWindow());
    EXPECT_EQ(Membership(), grouped);
    EXPECT_EQ(Difference(SavedLevel(), before), "");
}

// With only a brush entity's brushes selected, Разгруппировать changes nothing, says where such brushes
// go instead, and leaves the map unmarked and its history whole.
TEST_F(MainWindowGroups, UngroupingOnlyABrushEntitysBrushesChangesNothingAndSaysWhy)
{
    Click(VIEW_XY, WALL_FIRST_BRUSH);
    CtrlClick(WALL_SECOND_BRUSH);
    const std::string before = SavedLevel();
    const std::string caption = ShownCaption(*map);
    const std::vector<std::string> history = HistoryEntries();
    ConsoleLines console;
    Trigger("miUngroup");
    EXPECT_TRUE(console.Contains("Браши брашевой сущности не разгруппировываются"));
    EXPECT_EQ(Membership(), (std::vector<std::string>{"func_wall of 2 brushes"}));
    EXPECT_EQ(ShownCaption(*map), caption);
    EXPECT_EQ(HistoryEntries(), history);
    EXPECT_EQ(Difference(SavedLevel(), before), "");
}

// Three groups of two brushes; the first ungrouped and grouped again becomes the last group. Its brushes
// deleted and the deletion undone come back into it, not into the group before it, with and without a
// save between.
TEST_F(MainWindowGroups, BrushesDeletedFromAGroupMadeAfterAnUngroupComeBackIntoIt)
{
    for (bool saved : {false, true})
    {
        SCOPED_TRACE(saved ? "saved before the undo" : "unsaved");
        std::vector<Vector> pairs;
        const float y = saved ? 32 : -48;
        for (int pair = 0; pair < 3; ++pair)
        {
            const float x = -64 + 64 * pair;
            DrawBrush(Vector(x, y, 0), Vector(x + 16, y + 32, 0));
            DrawBrush(Vector(x + 32, y, 0), Vector(x + 48, y + 32, 0));
            Click(VIEW_XY, Vector(x, y + 16, 0));
            CtrlClick(Vector(x + 32, y + 16, 0));
            Trigger("miMergeToGroup");
            Key(Qt::Key_Escape);
            pairs.push_back(Vector(x, y + 16, 0));
        }
        const size_t groups = Document().m_Groups.count;
        Click(VIEW_XY, pairs[0]);
        CtrlClick(LOOSE_BRUSH);
        Trigger("miUngroup");
        Key(Qt::Key_Escape);
        Click(VIEW_XY, pairs[0]);
        CtrlClick(pairs[0] + Vector(32, 0, 0));
        Trigger("miMergeToGroup");
        Key(Qt::Key_Escape);
        ASSERT_EQ(Document().m_Groups.count, groups);
        const std::vector<std::string> before = Membership();

        Click(VIEW_XY, pairs[0]);
        ASSERT_EQ(Document().m_Selection.count, 3u);
        Key(Qt::Key_Delete);
        if (saved)
            Saved();
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Membership(), before);
        Click(VIEW_XY, pairs[0]);
        EXPECT_EQ(Document().m_Selection.count, 3u) << "a click selects the group and its two brushes";
        Key(Qt::Key_Escape);
    }
}

// "Скрыть выделеное" hides the selected objects and leaves nothing selected: the "Выбрано" panel names
// none of them any more; "Скрыть невыделеное" keeps the selection and its name.
TEST_F(MainWindowGroups, HidingTheSelectionLeavesTheSelectionPanelNamingNothing)
{
    Click(VIEW_XY, LOOSE_BRUSH);
    ClickButton("btHideUnselected");
    EXPECT_EQ(StatusText(4), "Браш с 6 гранями");
    ClickButton("btHideSelected");
    EXPECT_EQ(Document().m_Selection.count, 0u);
    EXPECT_EQ(StatusText(4), "Выбрано: < Нет >");
}

// The "Выбрано" panel shows the active map's selection as it now is: after undo and redo of a click, in a
// new map, back in the first map's window, and once that map is closed.
TEST_F(MainWindowGroups, TheSelectionPanelShowsTheActiveMapsSelection)
{
    TQteDocumentWindow* first = window->ActiveDocumentWindow();
    Click(VIEW_XY, WALL_FIRST_BRUSH);
    const std::string wall = StatusText(4);
    EXPECT_EQ(wall, " func_wall");
    Click(VIEW_XY, LOOSE_BRUSH);
    EXPECT_EQ(StatusText(4), "Браш с 6 гранями");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(StatusText(4), wall);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(StatusText(4), "Выбрано: < Нет >");
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(StatusText(4), "Браш с 6 гранями");

    Trigger("miCreateNew");
    TQteDocumentWindow* second = window->ActiveDocumentWindow();
    ASSERT_NE(second, first);
    EXPECT_EQ(StatusText(4), "Выбрано: < Нет >");
    window->m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    ASSERT_EQ(window->ActiveDocumentWindow(), first);
    EXPECT_EQ(StatusText(4), "Браш с 6 гранями");
    prompts.answers = {QTE_PromptService::ANSWER_NO};
    Trigger("miCloseCurrentDoc");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->ActiveDocumentWindow(), second);
    EXPECT_EQ(StatusText(4), "Выбрано: < Нет >");
}
