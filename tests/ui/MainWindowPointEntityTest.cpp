// The point-entity button on maps of different games: the class the tool starts with and the entity
// Enter places, as a user works through the main window.
#include "core/common/BoundedCopy.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tools/ToolPointEntity.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <string>

namespace
{
constexpr const char* POINT_CLASSES =
    "@PointClass = ambient_generic : \"Sound\" []\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Start\" []\n"
    "@PointClass = light : \"Light\" []\n"
    "@SolidClass = worldspawn : \"World\" []\n";

class MainWindowPointEntity : public MainWindowFixture
{
protected:
    void ClickButton(const char* name)
    {
        QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton);
    }
    // Enter over the top view, where the tool takes its keys.
    void Enter(TQteDocumentWindow* map)
    {
        QWidget* panel = map->m_pPanels[QTE_Viewport::VIEW_XY];
        const QPoint screen = panel->mapToGlobal(QPoint(4, 4));
        cursor.x = screen.x();
        cursor.y = screen.y();
        cursor.widget = panel;
        map->m_pViewports[QTE_Viewport::VIEW_XY]->Redraw();
        QApplication::setActiveWindow(window.get());
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_Return);
    }
    QTE_ToolPointEntity* Tool(TQteDocumentWindow* map) const
    {
        EXPECT_EQ(map->ActiveToolId(), QTE_ToolPointEntity::ID);
        return static_cast<QTE_ToolPointEntity*>(map->m_pActiveTool);
    }
    static QTE_Entity* LastEntity(TQteDocumentWindow* map)
    {
        const auto& entities = map->m_pDocument->m_Entities;
        return entities.count > 0 ? static_cast<QTE_Entity*>(entities[entities.count - 1]) : nullptr;
    }

    ScriptedQuestions prompts;
    ScriptedCursor cursor;
};
} // namespace

TEST_F(MainWindowPointEntity, TheToolStartsWithTheConfigurationsDefaultClass)
{
    qte_game_cfg_s* config = AddGameWithClasses("Half-Life", POINT_CLASSES, "hl.fgd");
    QTE_BoundedCopy(config->m_szDefaultPointEntity, sizeof(config->m_szDefaultPointEntity),
                    "info_player_start");
    TQteDocumentWindow* map = window->miCreateNewClick();
    ClickButton("btEnts");
    EXPECT_EQ(window->cbObjects->currentText(), "info_player_start");
    EXPECT_STREQ(Tool(map)->ClassName(), "info_player_start");
    const uint32_t before = map->m_pDocument->m_Entities.count;
    Enter(map);
    ASSERT_EQ(map->m_pDocument->m_Entities.count, before + 1);
    ASSERT_NE(LastEntity(map)->m_pClass, nullptr);
    EXPECT_STREQ(LastEntity(map)->m_pClass->m_szName, "info_player_start");

    // A default the game lacks leaves the first class.
    QTE_BoundedCopy(config->m_szDefaultPointEntity, sizeof(config->m_szDefaultPointEntity), "monster_none");
    ClickButton("btSelectionTool");
    ClickButton("btEnts");
    EXPECT_EQ(window->cbObjects->currentText(), "ambient_generic");
    EXPECT_STREQ(Tool(map)->ClassName(), "ambient_generic");
}

// The tool is the editor's one for every map: a map of a game without point classes must not place the
// class the previous map's game chose, nor an entity of no class.
TEST_F(MainWindowPointEntity, AGameWithoutPointClassesLeavesTheToolWithoutAClassAfterAnotherGamesMap)
{
    AddGameWithClasses("Half-Life", POINT_CLASSES, "hl.fgd");
    AddGameWithClasses("Solid only",
                       "@SolidClass = worldspawn : \"World\" []\n"
                       "@SolidClass = func_wall : \"Wall\" []\n",
                       "solid.fgd");
    TQteDocumentWindow* first = NewMapOf(0);
    ASSERT_NE(first, nullptr);
    ClickButton("btEnts");
    EXPECT_STREQ(Tool(first)->ClassName(), "ambient_generic");
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    window->miCloseCurrentDocClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->DocumentWindows().empty());

    TQteDocumentWindow* second = NewMapOf(1);
    ASSERT_NE(second, nullptr);
    ClickButton("btEnts");
    EXPECT_EQ(window->cbObjects->count(), 0);
    EXPECT_STREQ(Tool(second)->ClassName(), "");
    // With no class Enter makes nothing, and the console says why: an entity without a class is of no
    // use to a compiler or the game.
    ConsoleLines console;
    const uint32_t before = second->m_pDocument->m_Entities.count;
    Enter(second);
    EXPECT_EQ(second->m_pDocument->m_Entities.count, before);
    EXPECT_TRUE(console.Contains("Сущность не создана: класс не выбран"));
}
