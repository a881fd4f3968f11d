// The terrain editor window and the point-entity tool's object lists, driven through the main window's
// tool buttons on a map of a game whose FGD has two point classes.
#include "ui/QteTerrainEditor.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/Screenshot.h"
#include "tools/ToolPointEntity.h"
#include "tools/ToolTerrain.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace
{
// Each test gets a main window whose game's FGD declares two point classes, a terrain editor
// parented to that window and hidden at first, and one new map.
class TerrainEditorWindowTest : public MainWindowFixture
{
protected:
    TerrainEditorWindowTest()
    {
        // Each line declares a point class with its size box; the point-entity tool lists the
        // class names in this order.
        AddGameWithClasses("Half-Life", "@PointClass size(-16 -16 0, 16 16 72) = info_a : \"A\" []\n"
                                        "@PointClass size(-16 -16 -36, 16 16 36) = info_b : \"B\" []\n");
        // Created before the map; the main window owns it as its Qt parent.
        editor = new TQteTerrainEditor(window.get());
        document = window->miCreateNewClick();
    }

    void ClickButton(const char* name)
    {
        // Buttons are found among the main window's children by object name.
        QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton);
    }
    // Callers must have the terrain tool active: static_cast does not check the tool's type.
    QTE_ToolTerrain* TerrainTool() const { return static_cast<QTE_ToolTerrain*>(document->m_pActiveTool); }
    QTE_Document* Map() const { return document->m_pDocument.get(); }
    // A terrain over (0, 0, 0)-(256, 256, 64) made by the tool, its top face the window's edited face.
    QTE_TerrainFace* EditedTerrain()
    {
        ClickButton("btTerrainTool");
        // CreateTerrainBrush builds from the box gizmo, so the box is sized and shown before the
        // call.
        QTE_BoxGizmo* box = Map()->m_pBoxGizmo;
        box->m_vMins = Vector(0, 0, 0);
        box->m_vMaxs = Vector(256, 256, 64);
        box->Show();
        TerrainTool()->CreateTerrainBrush(Map());
        // The newest brush is the last in m_TerrainBrushes, and its face 0 is taken as the top.
        QTE_TerrainFace* top =
            static_cast<QTE_TerrainBrush*>(Map()->m_TerrainBrushes[Map()->m_TerrainBrushes.count - 1])
                ->m_pFaces[0];
        // Handing the face to the editor also marks it selected, as the first test checks.
        editor->SetEditedFace(top);
        return top;
    }
    void TypeRadius(const char* text)
    {
        editor->edToolRad->setFocus();
        // Select-all and backspace empty the line before typing, so each call replaces the radius
        // rather than appending. The moment the line is empty counts as input, as the one refusal
        // box after the first call shows.
        QTest::keyClick(editor->edToolRad, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor->edToolRad, Qt::Key_Backspace);
        QTest::keyClicks(editor->edToolRad, text);
    }
    QImage TopView()
    {
        QTE_Viewport& xy = *document->m_pViewports[QTE_Viewport::VIEW_XY];
        // Redrawn first so the shot reflects the map's current state.
        xy.Redraw();
        // Converted to RGB32 so that two shots compare pixel by pixel.
        return ScreenshotOf(document->m_pPanels[QTE_Viewport::VIEW_XY]).convertToFormat(QImage::Format_RGB32);
    }
    int SubTool() const
    {
        // No active sub-tool is reported as 1, the same ID the select button gives.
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
    // Set before the button is clicked: the window shows 12 in its resolution box when it appears.
    EditorOptions.m_iDefTerrainBrushResoulution = 12;
    ClickButton("btTerrainTool");
    ASSERT_EQ(document->ActiveToolId(), QTE_ToolTerrain::ID);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("Редактор ландшафта"));
    EXPECT_EQ(editor->size(), QSize(420, 365));
    EXPECT_EQ(editor->seTerrainResolution->value(), 12);
    // What a face accepts, so that the box shows what the face gets.
    EXPECT_EQ(editor->seTerrainResolution->minimum(), 1);
    EXPECT_EQ(editor->seTerrainResolution->maximum(), 255);
    EXPECT_EQ(editor->tbToolRadius->value(), 16);
    EXPECT_EQ(editor->tbToolPow->value(), 32);
    EXPECT_EQ(SubTool(), 1);

    const struct
    {
        const char* button;
        int subTool;
    } cases[] = {{"btRaiseLower", 2}, {"btLockVerts", 3}, {"btSelect", 1}, {"btLockVerts", 3}};
    // The chosen sub-tool's button is the one shown down.
    const auto downButtons = [&]
    {
        std::string down;
        for (const char* name : {"btSelect", "btRaiseLower", "btLockVerts"})
            if (editor->findChild<QToolButton*>(name)->isChecked())
                down += std::string(down.empty() ? "" : " ") + name;
        return down;
    };
    EXPECT_EQ(downButtons(), "btSelect");
    for (const auto& c : cases)
    {
        QTest::mouseClick(editor->findChild<QToolButton*>(c.button), Qt::LeftButton);
        EXPECT_EQ(SubTool(), c.subTool) << c.button;
        EXPECT_EQ(downButtons(), c.button);
    }

    // A new terrain takes the window's resolution; the tool's faces read its radius.
    QTE_BoxGizmo* box = document->m_pDocument->m_pBoxGizmo;
    box->m_vMins = Vector(0, 0, 0);
    box->m_vMaxs = Vector(256, 256, 64);
    box->Show();
    TerrainTool()->CreateTerrainBrush(document->m_pDocument.get());
    QTE_TerrainFace* top =
        static_cast<QTE_TerrainBrush*>(document->m_pDocument->m_TerrainBrushes[0])->m_pFaces[0];
    // The new brush takes 12 from the window's box.
    EXPECT_EQ(top->m_iResolution, 12);
    editor->SetEditedFace(top);
    EXPECT_TRUE(top->m_bSelected);

    ClickButton("btSelectionTool");
    // Switching tool hides the window, drops its edited face and clears that face's selected mark.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->editedFace, nullptr);
    EXPECT_FALSE(top->m_bSelected) << "no face stays marked";
    ClickButton("btTerrainTool");
    EXPECT_EQ(SubTool(), 1) << "showing chooses sub-tool 1";
    EXPECT_EQ(downButtons(), "btSelect");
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
    // Marked unmodified so that closing asks nothing and the map really goes.
    map->m_iModified = DOC_UNMODIFIED;
    document->parentWidget()->close();
    // The document window is destroyed by a deferred delete. Delivering pending DeferredDelete
    // events runs it now, before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The editor dropped its pointer when the face's map was destroyed.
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
    // setCurrentIndex does not emit activated, the signal a user's pick sends, so it is emitted
    // directly.
    window->cbObjects->activated(2);

    ClickButton("btEnts");
    ASSERT_EQ(document->ActiveToolId(), QTE_ToolPointEntity::ID);
    // The point-entity tool replaces the combo's items with the point classes, in declaration
    // order.
    ASSERT_EQ(window->cbObjects->count(), 2);
    EXPECT_EQ(window->cbObjects->itemText(0), "info_a");
    EXPECT_EQ(window->cbObjects->itemText(1), "info_b");
    EXPECT_EQ(window->cbObjects->currentIndex(), 0);
    auto* tool = static_cast<QTE_ToolPointEntity*>(document->m_pActiveTool);
    EXPECT_STREQ(tool->ClassName(), "info_a") << "the first class is chosen";

    ClickButton("btSelectionTool");
    EXPECT_GT(window->cbObjects->count(), 2);
    // Leaving the tool restores the earlier list and the index the user had chosen.
    EXPECT_EQ(window->cbObjects->currentIndex(), 2) << "the user's primitive is kept";

    ClickButton("btEnts");
    // tool is the pointer taken earlier, so this check holds only if returning to btEnts
    // reactivates that same object.
    window->cbObjects->setCurrentIndex(1);
    window->cbObjects->activated(1);
    EXPECT_STREQ(tool->ClassName(), "info_b");
}

TEST(TerrainPowerText, PositionOverThirtyTwoWithUpToThreeDecimals)
{
    const struct
    {
        int position;
        const char* text;
    } cases[] = {{48, "1.5"}, {1, ".031"}, {32, "1"}, {128, "4"}, {2, ".063"}, {3, ".094"}, {33, "1.031"}};
    for (const auto& c : cases)
        EXPECT_EQ(QTE_TerrainPowerText(c.position).toStdString(), c.text) << c.position;
}

TEST_F(TerrainEditorWindowTest, TheLinesFollowTheirTrackBarsAndTheActionsHaveTheirCaptions)
{
    ClickButton("btTerrainTool");
    EXPECT_EQ(editor->edToolRad->text(), "16");
    // The default power 32 shows as 1 under the position-over-32 rule; the line is read-only.
    EXPECT_EQ(editor->edToolPow->text(), "1");
    EXPECT_TRUE(editor->edToolPow->isReadOnly());
    EXPECT_EQ(editor->gbActions->title(), "Действия");
    EXPECT_EQ(editor->btConvertToBrushes->text(), "Преобразовать в браши");
    EXPECT_EQ(editor->btRemoveTerrain->text(), "Убрать ландшафт");
    EXPECT_EQ(editor->btConvertToModel->text(), "Преобразовать в модель");
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnTopHint);

    editor->tbToolPow->setValue(48);
    EXPECT_EQ(editor->edToolPow->text(), "1.5");
    editor->tbToolPow->setFocus();
    // Home moves the slider to its minimum, 1, shown as .031.
    QTest::keyClick(editor->tbToolPow, Qt::Key_Home);
    EXPECT_EQ(editor->tbToolPow->value(), 1);
    EXPECT_EQ(editor->edToolPow->text(), ".031");

    editor->tbToolRadius->setFocus();
    // The right arrow steps the radius by one, from 16 to 17.
    QTest::keyClick(editor->tbToolRadius, Qt::Key_Right);
    EXPECT_EQ(editor->edToolRad->text(), "17");
    TypeRadius("40");
    EXPECT_EQ(editor->tbToolRadius->value(), 40);
    EXPECT_TRUE(prompts.boxes.size() == 1u) << "the emptied line was refused once";
    TypeRadius("200");
    // The slider holds at 128 for the typed 200.
    EXPECT_EQ(editor->tbToolRadius->value(), 128);
    // Letters are not taken.
    QTest::keyClicks(editor->edToolRad, "x-");
    EXPECT_EQ(editor->tbToolRadius->value(), 128);

    // An empty line keeps the radius and says why.
    prompts.boxes.clear();
    // Select-all and backspace without retyping leave the line empty.
    QTest::keyClick(editor->edToolRad, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor->edToolRad, Qt::Key_Backspace);
    EXPECT_EQ(editor->tbToolRadius->value(), 128);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");

    // The two other actions do nothing.
    QTE_TerrainFace* face = EditedTerrain();
    // The object count, the edited face and the empty question list show both buttons had no
    // effect.
    const uint32_t objects = Map()->m_Objects.count;
    QTest::mouseClick(editor->btRemoveTerrain, Qt::LeftButton);
    QTest::mouseClick(editor->btConvertToModel, Qt::LeftButton);
    EXPECT_EQ(Map()->m_Objects.count, objects);
    EXPECT_EQ(editor->editedFace, face);
    EXPECT_TRUE(prompts.questions.empty());
}

TEST_F(TerrainEditorWindowTest, TheEditedFaceShowsItsResolutionAndTheBoxReTessellatesIt)
{
    EditorOptions.m_iDefTerrainBrushResoulution = 4;
    QTE_TerrainFace* first = EditedTerrain();
    EXPECT_EQ(first->m_iResolution, 4);
    // SetResolution changes the face directly. Once the editor lets go of it, the box changes
    // nothing.
    first->SetResolution(6);
    editor->SetEditedFace(nullptr);
    editor->seTerrainResolution->setValue(9);
    EXPECT_EQ(first->m_iResolution, 6) << "no face is edited";

    QTE_TerrainFace* second = EditedTerrain();
    const int secondResolution = second->m_iResolution;
    editor->SetEditedFace(first);
    EXPECT_TRUE(first->m_bSelected);
    EXPECT_FALSE(second->m_bSelected) << "the mark moves with the edited face";
    EXPECT_EQ(editor->seTerrainResolution->value(), 6);
    // Resolution 6 means 7 by 7 = 49 grid vertices, still those from SetResolution(6). Showing the
    // face in the box did not re-apply any value.
    EXPECT_EQ(first->m_GridVertices.count, 49u) << "showing it does not apply it";

    editor->seTerrainResolution->setFocus();
    QTest::keyClick(editor->seTerrainResolution, Qt::Key_Up);
    EXPECT_EQ(first->m_iResolution, 7);
    // At 7 the grid is 8 by 8 = 64 vertices: the box re-tessellated the edited face.
    EXPECT_EQ(first->m_GridVertices.count, 64u);
    // Only the edited face changes.
    EXPECT_EQ(second->m_iResolution, secondResolution);
    editor->seTerrainResolution->setValue(255);
    // 255, the box's maximum, gives 256 by 256 vertices.
    EXPECT_EQ(first->m_GridVertices.count, 256u * 256u);
}

TEST_F(TerrainEditorWindowTest, ConversionAfterYesReplacesTheTerrainByAGroupOfPrisms)
{
    EditorOptions.m_iDefTerrainBrushResoulution = 2;
    QTE_TerrainFace* face = EditedTerrain();
    ASSERT_EQ(face->m_iResolution, 2);
    // Resolution 2 gives a 3 by 3 grid. Index 4 is its middle vertex, raised to 100; index 0 is a
    // corner, lowered to -20 below the base at z 0.
    face->m_GridVertices[4].z = 100.0f;
    face->m_GridVertices[0].z = -20.0f;
    const QImage before = TopView();

    // No: nothing changes.
    prompts.yesNoAnswers = {false};
    QTest::mouseClick(editor->btConvertToBrushes, Qt::LeftButton);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Вы уверены?");
    EXPECT_EQ(prompts.questions[0].caption, "Преобразование в браши");
    EXPECT_EQ(Map()->m_TerrainBrushes.count, 1u);
    EXPECT_EQ(editor->editedFace, face);

    const uint32_t groups = Map()->m_Groups.count;
    prompts.yesNoAnswers = {true};
    QTest::mouseClick(editor->btConvertToBrushes, Qt::LeftButton);
    // The yes is the second question asked.
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(Map()->m_TerrainBrushes.count, 0u);
    EXPECT_EQ(editor->editedFace, nullptr);

    std::vector<QTE_BrushObject*> prisms;
    for (QTE_SelectableObject* object : Map()->m_Objects)
        if (object->Classify() == SO_BRUSH)
            prisms.push_back(static_cast<QTE_BrushObject*>(object));
    // 2 by 2 cells with two prisms each give 8 brushes.
    ASSERT_EQ(prisms.size(), 8u);
    ASSERT_EQ(Map()->m_Groups.count, groups + 1);
    QTE_ObjectGroup* group = Map()->m_Groups[Map()->m_Groups.count - 1];
    EXPECT_EQ(group->m_Objects.count, 8u);
    for (QTE_BrushObject* prism : prisms)
    {
        EXPECT_EQ(prism->m_pParentGroup, group);
        // Five faces: a triangular prism's two ends and three sides.
        ASSERT_EQ(prism->m_Faces.count, 5u);
        // The lowest vertex lies below the brush's box.
        EXPECT_EQ(prism->m_Bounds.mins.z, -20.0f);
        EXPECT_EQ(prism->m_Faces[0]->m_TexInfo.uAxis, Vector(1, 0, 0));
        EXPECT_EQ(prism->m_Faces[0]->m_TexInfo.vAxis, Vector(0, -1, 0));
    }
    // Each cell's second prism is selected first.
    ASSERT_GE(Map()->m_Selection.count, 8u);
    EXPECT_EQ(Map()->m_Selection[0], prisms[1]);
    EXPECT_EQ(Map()->m_Selection[1], prisms[0]);

    const QImage after = TopView();
    // The top view must change after conversion. The shots are saved and their paths printed only
    // when it did not.
    EXPECT_NE(before, after) << SaveScreenshot(before, "terrain_before") << " "
                             << SaveScreenshot(after, "terrain_after");

    // Without an edited face the button asks nothing and does nothing.
    const uint32_t objects = Map()->m_Objects.count;
    QTest::mouseClick(editor->btConvertToBrushes, Qt::LeftButton);
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(Map()->m_Objects.count, objects);
}

// A terrain whose surface was lowered onto its base all over would become brushes without volume, which a
// compiler and the import drop: the conversion changes nothing and says why instead of asking.
TEST_F(TerrainEditorWindowTest, ATerrainLyingOnItsBaseIsLeftAsItIsAndTheUserToldWhy)
{
    EditorOptions.m_iDefTerrainBrushResoulution = 2;
    QTE_TerrainFace* face = EditedTerrain();
    // Every height is set to 0, the base's z, so every prism would be flat.
    for (Vector& vertex : face->m_GridVertices)
        vertex.z = 0.0f;
    const uint32_t objects = Map()->m_Objects.count;
    QTest::mouseClick(editor->btConvertToBrushes, Qt::LeftButton);
    // Told rather than asked: no yes/no question, just one message box.
    EXPECT_TRUE(prompts.questions.empty());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Преобразование в браши");
    EXPECT_EQ(prompts.boxes[0].text, "Ландшафт лежит на своём основании: у брашей не было бы объёма.");
    EXPECT_EQ(Map()->m_TerrainBrushes.count, 1u);
    EXPECT_EQ(Map()->m_Objects.count, objects);
    // The terrain, the object count and the edited face all stay as they were.
    EXPECT_EQ(editor->editedFace, face);
}

// A raising stroke over the edited face of a saved map changes its heights: the caption shows "*" and
// closing the map asks.
TEST_F(TerrainEditorWindowTest, ARaisingStrokeOnASavedMapMarksItAndClosingAsks)
{
    ScriptedCursor cursor;
    QTE_TerrainFace* face = EditedTerrain();
    // Saving first gives a caption without "*", so any mark can only come from the stroke.
    SaveMapAs(*window, prompts, app.dir().file("холм.tqm"));
    ASSERT_EQ(ShownCaption(*document), "холм.tqm");
    QTest::mouseClick(editor->btRaiseLower, Qt::LeftButton);
    const std::vector<Vector> before(face->m_GridVertices.begin(), face->m_GridVertices.end());

    // The top view at zoom 1 with the world origin at its centre; the stroke at the face's middle.
    QTE_Viewport& xy = *document->m_pViewports[QTE_Viewport::VIEW_XY];
    TGLPanel* panel = document->m_pPanels[QTE_Viewport::VIEW_XY];
    // With zoom 1 and the pan set to half the panel's size, world (0, 0) is at the panel's centre.
    xy.m_fZoom = 1.0f;
    xy.m_fPanX = -panel->width() / 2.0f;
    xy.m_fPanY = panel->height() / 2.0f;
    Vector middle(128.0f, 128.0f, 0.0f);
    // WorldToScreen converts the point in place; its x and y are then truncated to a pixel.
    xy.WorldToScreen(middle);
    const QPoint pixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    const QPoint screen = panel->mapToGlobal(pixel);
    // The scripted cursor is given the same point in global coordinates and the same panel as the
    // mouse events below.
    cursor.x = screen.x();
    cursor.y = screen.y();
    cursor.widget = panel;
    QTest::mouseMove(panel, pixel);
    QTest::mousePress(panel, Qt::LeftButton, {}, pixel);
    xy.Redraw();
    QTest::mouseRelease(panel, Qt::LeftButton, {}, pixel);
    // The stroke must have moved at least one height, or the caption and close checks would prove
    // nothing.
    ASSERT_NE(std::vector<Vector>(face->m_GridVertices.begin(), face->m_GridVertices.end()), before);

    EXPECT_EQ(ShownCaption(*document), "холм.tqm*");
    // Closing asks exactly the one save-changes question, and the map's window is still the active
    // one afterwards.
    EXPECT_EQ(CloseQuestions(*window, prompts), std::vector<std::string>{SaveChangesQuestion("холм.tqm")});
    EXPECT_EQ(window->ActiveDocumentWindow(), document);
}

TEST_F(TerrainEditorWindowTest, AResolutionChangeAfterTheEditedMapClosedTouchesNothing)
{
    EditedTerrain();
    Map()->m_iModified = DOC_UNMODIFIED;
    document->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(editor->editedFace, nullptr);
    // With no edited face, changing the box must not reach the destroyed face; closing then hides
    // the window.
    editor->seTerrainResolution->setValue(editor->seTerrainResolution->value() + 3);
    editor->close();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(TerrainEditorWindowTest, ShowingPlacesTheWindowOffTheHalfThatShowsThe3DView)
{
    const struct
    {
        const char* name;
        int view3D;     // -1: none
        int panelBelow; // -1: centred
    } cases[] = {{"first", 0, 3}, {"third", 2, 0}, {"none", -1, -1}};
    for (const auto& c : cases)
    {
        for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
            document->m_pViewports[i]->SetViewMode(i == c.view3D ? QTE_Viewport::VIEW_3D
                                                                 : QTE_Viewport::VIEW_XY);
        ClickButton("btTerrainTool");
        ASSERT_TRUE(editor->isVisible()) << c.name;
        const QRect frame = editor->frameGeometry();
        const QRect main = window->frameGeometry();
        // Horizontally the window is centred on the main window in every case, within one pixel.
        EXPECT_NEAR(frame.center().x(), main.center().x(), 1) << c.name;
        if (c.panelBelow >= 0)
            EXPECT_EQ(frame.top(), document->m_pPanels[c.panelBelow]->mapToGlobal(QPoint(0, 0)).y() + 20)
                << c.name;
        else
            EXPECT_NEAR(frame.center().y(), main.center().y(), 1) << c.name;
        // Switching tool hides the window, so the next case shows it and places it afresh.
        ClickButton("btSelectionTool");
        ASSERT_FALSE(editor->isVisible());
    }
}
