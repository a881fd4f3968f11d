// The main window as the document windows' host: the active child, activation, the tool buttons, keys,
// the object lists and closing.
#include "core/ActiveDocument.h"
#include "document/BoxGizmo.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/QteInputTextWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace
{
// Fixture for tests that open maps in the main window. Every test starts with one game, Half-Life,
// so each map made by New() has a game to show and configure.
class MainWindowDocuments : public MainWindowFixture
{
protected:
    // The game is added before any map exists, which is why the status bar later reads "Игра:
    // Half-Life".
    MainWindowDocuments() { AddGame("Half-Life"); }

    // New() goes through the same handler as the New menu item and returns the window it made.
    // EXPECT_NE records a failure but does not stop the test.
    TQteDocumentWindow* New()
    {
        TQteDocumentWindow* document = window->miCreateNewClick();
        EXPECT_NE(document, nullptr);
        return document;
    }
    // findChild searches the window's children recursively by object name and yields nullptr when
    // no button has that name.
    QToolButton* Button(const char* name) const { return window->findChild<QToolButton*>(name); }
    // Keys go to the focus widget, else to the active window, as the platform sends them.
    QWidget* KeyTarget() const
    {
        // focusWidget() is null while no widget of the application has focus, so the frame itself
        // takes the key then.
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : window.get();
    }

    ScriptedQuestions prompts;
    // The scripted cursor is given a widget and a screen position before key tests, so key
    // handling that reads the cursor finds it over a panel.
    ScriptedCursor cursor;
};

// With no map open there is no active document. The first map becomes the active child with tool 1
// and the first tool button checked, and the status bar shows the game and a grid step of 32. A
// second map takes activation from the first.
TEST_F(MainWindowDocuments, ActivationMakesTheChildCurrentAndFillsTheFrame)
{
    EXPECT_EQ(QTE_GetActiveDocument(), nullptr);
    TQteDocumentWindow* first = New();
    EXPECT_TRUE(first->m_bActiveChild);
    EXPECT_EQ(window->ActiveDocumentWindow(), first);
    EXPECT_EQ(QTE_GetActiveDocument(), first->m_pDocument.get());
    // Tool id 1 is the one btSelectionTool selects in ToolButtonsSwitchTheActiveWindowsTool.
    EXPECT_EQ(first->ActiveToolId(), 1);
    EXPECT_TRUE(window->m_pToolButtons[0]->isChecked());
    EXPECT_EQ(StatusText(0), "Игра: Half-Life");
    EXPECT_EQ(StatusText(1), "Шаг сетки: 32");

    // Only one child is active at a time: making the second map clears the first's flag.
    TQteDocumentWindow* second = New();
    EXPECT_FALSE(first->m_bActiveChild);
    EXPECT_TRUE(second->m_bActiveChild);
    EXPECT_EQ(QTE_GetActiveDocument(), second->m_pDocument.get());
}

// A new map offers a single object type, "Примитивы". Its object list has one row per entry of
// g_BrushPrimitives, in the same order, with row 0 chosen and the list enabled.
TEST_F(MainWindowDocuments, NewMapsObjectListsOfferThePrimitivesWithTheFirstChosen)
{
    New();
    ASSERT_EQ(window->cbObjectsType->count(), 1);
    EXPECT_EQ(window->cbObjectsType->currentText(), "Примитивы");
    ASSERT_EQ(window->cbObjects->count(), QTE_BRUSH_PRIMITIVE_COUNT);
    for (int row = 0; row < QTE_BRUSH_PRIMITIVE_COUNT; ++row)
        EXPECT_EQ(window->cbObjects->itemText(row), QString::fromUtf8(g_BrushPrimitives[row].name));
    EXPECT_EQ(window->cbObjects->currentIndex(), 0);
    EXPECT_EQ(window->ChosenObject(), 0);
    EXPECT_TRUE(window->cbObjects->isEnabled());
}

// The gizmo mode items change only the active map's box. The other map's box stays at MODE_RESIZE.
TEST_F(MainWindowDocuments, GizmoModeItemsSetTheActiveMapsBoxMode)
{
    New();
    TQteDocumentWindow* active = New();
    QTE_BoxGizmo* box = active->m_pDocument->m_pBoxGizmo;
    // The order of DocumentWindows() is not relied on: whichever end is not the active window
    // gives the other box.
    QTE_BoxGizmo* other = window->DocumentWindows().front() == active
                              ? window->DocumentWindows().back()->m_pDocument->m_pBoxGizmo
                              : window->DocumentWindows().front()->m_pDocument->m_pBoxGizmo;
    // The ASSERT_NE inside the lambda returns only from the lambda, so a missing item is reported
    // and the test goes on.
    auto trigger = [this](const char* name)
    {
        QAction* item = window->findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    };
    trigger("miGizmoModeRotate");
    EXPECT_EQ(box->m_iMode, QTE_BoxGizmo::MODE_ROTATE);
    EXPECT_EQ(other->m_iMode, QTE_BoxGizmo::MODE_RESIZE);
    trigger("miGizmoModeShear");
    EXPECT_EQ(box->m_iMode, QTE_BoxGizmo::MODE_SHEAR);
    // The scale item gives MODE_RESIZE; there is no separate scale mode checked here.
    trigger("miGizmoModeScale");
    EXPECT_EQ(box->m_iMode, QTE_BoxGizmo::MODE_RESIZE);
}

TEST_F(MainWindowDocuments, ToolButtonsSwitchTheActiveWindowsTool)
{
    struct Case
    {
        const char* button;
        int toolId;
    };
    // Each button paired with the tool id it selects. btSelectionTool comes last, so the loop ends
    // back on tool 1.
    const Case cases[] = {
        {"btMagnifyTool", 3}, {"btEnts", 7},        {"btNewBrush", 4},      {"btClipTool", 6},
        {"btVertexTool", 5},  {"btTerrainTool", 8}, {"btSelectionTool", 1},
    };
    TQteDocumentWindow* document = New();
    // Each click must check its own button and leave camera mode off.
    for (const Case& c : cases)
    {
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        EXPECT_EQ(document->ActiveToolId(), c.toolId) << c.button;
        EXPECT_TRUE(Button(c.button)->isChecked()) << c.button;
        EXPECT_FALSE(document->m_bCameraMode) << c.button;
    }

    // The camera keeps the tool but shows alone; the next tool button ends camera mode.
    QTest::mouseClick(Button("btNewBrush"), Qt::LeftButton);
    // The camera button after the brush tool turns on camera mode but keeps tool 4. It moves the
    // checked mark from btNewBrush to itself.
    QTest::mouseClick(Button("btCameraTool"), Qt::LeftButton);
    EXPECT_TRUE(document->m_bCameraMode);
    EXPECT_EQ(document->ActiveToolId(), 4);
    EXPECT_TRUE(Button("btCameraTool")->isChecked());
    EXPECT_FALSE(Button("btNewBrush")->isChecked());
    QTest::mouseClick(Button("btSelectionTool"), Qt::LeftButton);
    EXPECT_FALSE(document->m_bCameraMode);
    EXPECT_EQ(document->ActiveToolId(), 1);
    EXPECT_FALSE(Button("btCameraTool")->isChecked());

    // The texture button takes the select tool; buttons without a tool keep no mark.
    QTest::mouseClick(Button("btVertexTool"), Qt::LeftButton);
    // The texture button after the vertex tool falls back to tool 1 and checks btSelectionTool.
    QTest::mouseClick(Button("btTextureTool"), Qt::LeftButton);
    EXPECT_EQ(document->ActiveToolId(), 1);
    EXPECT_TRUE(Button("btSelectionTool")->isChecked());
    // Each of these three buttons is still unchecked after a click.
    for (const char* name : {"btTextureTool", "btApplyCurrent", "btPathTool"})
    {
        QTest::mouseClick(Button(name), Qt::LeftButton);
        EXPECT_FALSE(Button(name)->isChecked()) << name;
    }
}

// Pressing W over the first panel's centre marks the key down and gives the first viewport's
// camera a positive forward speed. Releasing it clears both.
TEST_F(MainWindowDocuments, KeyReleaseReachesTheActiveWindow)
{
    TQteDocumentWindow* document = New();
    // The frame is made the active window so that its keys are allowed.
    QApplication::setActiveWindow(window.get());
    TGLPanel* panel = document->m_pPanels[0];
    cursor.widget = panel;
    // The cursor is placed at the panel's centre in screen coordinates, because the scripted
    // cursor holds global x and y.
    const QPoint centre = panel->mapToGlobal(panel->rect().center());
    cursor.x = centre.x();
    cursor.y = centre.y();
    const QTE_Camera& camera = document->m_pViewports[0]->m_Camera;

    QTest::keyPress(KeyTarget(), Qt::Key_W);
    EXPECT_TRUE(document->IsKeyDown('W'));
    EXPECT_GT(camera.GetForwardSpeed(), 0.0f);
    QTest::keyRelease(KeyTarget(), Qt::Key_W);
    EXPECT_FALSE(document->IsKeyDown('W'));
    EXPECT_EQ(camera.GetForwardSpeed(), 0.0f);
}

// KeysAllowed holds while the frame is the active window. It turns false as soon as another
// top-level window, here a text input window, becomes active.
TEST_F(MainWindowDocuments, KeysAreAllowedOnlyWhileTheFrameItselfIsActive)
{
    New();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(window->KeysAllowed());
    TQteInputTextWindow input;
    input.show();
    QApplication::setActiveWindow(&input);
    EXPECT_FALSE(window->KeysAllowed());
}

// Closing maps one by one keeps the edit toolbar on while a map remains. Closing the last map
// disables the toolbar and the object type list, and the active document becomes null.
TEST_F(MainWindowDocuments, ClosingTheLastMapSwitchesTheDocumentInterfaceOff)
{
    TQteDocumentWindow* first = New();
    New();
    first->m_pDocument->m_iModified = DOC_UNMODIFIED;
    // parentWidget() of a document window is the MDI subwindow that holds it, so closing it closes
    // the map.
    first->parentWidget()->close();
    EXPECT_TRUE(window->tbEditTools->isEnabled());
    // After the first close, the MDI area's current subwindow is the second map.
    window->m_pMdiArea->currentSubWindow()->close();
    EXPECT_FALSE(window->tbEditTools->isEnabled());
    EXPECT_FALSE(window->cbObjectsType->isEnabled());
    // The active document is read only after a 1 ms event-loop wait.
    QTest::qWait(1);
    EXPECT_EQ(QTE_GetActiveDocument(), nullptr);
}
} // namespace
