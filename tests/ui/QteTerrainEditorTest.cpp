// The terrain editor window and the point-entity tool's object lists, driven through the main window's
// tool buttons on a map of a game whose FGD has two point classes.
#include "ui/QteTerrainEditor.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tools/ToolPointEntity.h"
#include "tools/ToolTerrain.h"
#include "views/DocumentWindow.h"

#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <cstring>

namespace
{
class TerrainEditorWindowTest : public MainWindowFixture
{
protected:
    TerrainEditorWindowTest()
    {
        qte_game_cfg_s* game = AddGame("Half-Life");
        app.dir().write("game.fgd", "@PointClass size(-16 -16 0, 16 16 72) = info_a : \"A\" []\n"
                                    "@PointClass size(-16 -16 -36, 16 16 36) = info_b : \"B\" []\n");
        game->m_pszFGDFiles = static_cast<char**>(calloc(1, sizeof(char*)));
        game->m_pszFGDFiles[0] = strdup(app.dir().file("game.fgd").c_str());
        game->m_iFGDCount = 1;
        editor = new TQteTerrainEditor(window.get());
        document = window->miCreateNewClick();
    }

    void ClickButton(const char* name)
    {
        QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton);
    }
    QTE_ToolTerrain* TerrainTool() const { return static_cast<QTE_ToolTerrain*>(document->m_pActiveTool); }
    int SubTool() const
    {
        return TerrainTool()->ActiveSubTool() ? TerrainTool()->ActiveSubTool()->GetID() : 1;
    }

    ScriptedQuestions prompts;
    TQteTerrainEditor* editor = nullptr;
    TQteDocumentWindow* document = nullptr;
};
} // namespace

TEST_F(TerrainEditorWindowTest, TheTerrainButtonShowsTheWindowWhoseButtonsChooseTheSubTools)
{
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(editor->isVisible());
    EditorOptions.m_iDefTerrainBrushResoulution = 12;
    ClickButton("btTerrainTool");
    ASSERT_EQ(document->ActiveToolId(), QTE_ToolTerrain::ID);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("Редактор ландшафта"));
    EXPECT_EQ(editor->size(), QSize(420, 365));
    EXPECT_EQ(editor->seTerrainResolution->value(), 12);
    EXPECT_EQ(editor->seTerrainResolution->maximum(), 256);
    EXPECT_EQ(editor->tbToolRadius->value(), 16);
    EXPECT_EQ(editor->tbToolPow->value(), 32);
    EXPECT_EQ(SubTool(), 1);

    const struct
    {
        const char* button;
        int subTool;
    } cases[] = {{"btRaiseLower", 2}, {"btLockVerts", 3}, {"btSelect", 1}, {"btLockVerts", 3}};
    for (const auto& c : cases)
    {
        QTest::mouseClick(editor->findChild<QToolButton*>(c.button), Qt::LeftButton);
        EXPECT_EQ(SubTool(), c.subTool) << c.button;
    }

    // A new terrain takes the window's resolution; the tool's faces read its radius.
    QTE_BoxGizmo* box = document->m_pDocument->m_pBoxGizmo;
    box->m_vMins = Vector(0, 0, 0);
    box->m_vMaxs = Vector(256, 256, 64);
    box->Show();
    TerrainTool()->CreateTerrainBrush(document->m_pDocument.get());
    QTE_TerrainFace* top =
        static_cast<QTE_TerrainBrush*>(document->m_pDocument->m_TerrainBrushes[0])->m_pFaces[0];
    EXPECT_EQ(top->m_iResolution, 12);
    editor->SetEditedFace(top);
    EXPECT_TRUE(top->m_bSelected);

    ClickButton("btSelectionTool");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->editedFace, nullptr);
    EXPECT_FALSE(top->m_bSelected) << "no face stays marked";
    ClickButton("btTerrainTool");
    EXPECT_EQ(SubTool(), 1) << "showing chooses sub-tool 1";
}

TEST_F(TerrainEditorWindowTest, AMapClosedWhileItsFaceIsEditedLeavesNothingBehindForTheWindow)
{
    ClickButton("btTerrainTool");
    QTE_Document* map = document->m_pDocument.get();
    map->m_pBoxGizmo->m_vMins = Vector(0, 0, 0);
    map->m_pBoxGizmo->m_vMaxs = Vector(256, 256, 64);
    map->m_pBoxGizmo->Show();
    TerrainTool()->CreateTerrainBrush(map);
    editor->SetEditedFace(static_cast<QTE_TerrainBrush*>(map->m_TerrainBrushes[0])->m_pFaces[0]);
    map->m_iModified = DOC_UNMODIFIED;
    document->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor->editedFace, nullptr);
    // Closing the window clears the chosen mark of the face it edited: none is left to touch.
    editor->close();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(TerrainEditorWindowTest, ThePointEntityButtonListsThePointClassesAndTheSelectButtonKeepsThePrimitive)
{
    // The user's primitive: the third in the list.
    ASSERT_GT(window->cbObjects->count(), 2);
    window->cbObjects->setCurrentIndex(2);
    window->cbObjects->activated(2);

    ClickButton("btEnts");
    ASSERT_EQ(document->ActiveToolId(), QTE_ToolPointEntity::ID);
    ASSERT_EQ(window->cbObjects->count(), 2);
    EXPECT_EQ(window->cbObjects->itemText(0), "info_a");
    EXPECT_EQ(window->cbObjects->itemText(1), "info_b");
    EXPECT_EQ(window->cbObjects->currentIndex(), 0);
    auto* tool = static_cast<QTE_ToolPointEntity*>(document->m_pActiveTool);
    EXPECT_STREQ(tool->ClassName(), "info_a") << "the first class is chosen";

    ClickButton("btSelectionTool");
    EXPECT_GT(window->cbObjects->count(), 2);
    EXPECT_EQ(window->cbObjects->currentIndex(), 2) << "the user's primitive is kept";

    ClickButton("btEnts");
    window->cbObjects->setCurrentIndex(1);
    window->cbObjects->activated(1);
    EXPECT_STREQ(tool->ClassName(), "info_b");
}
