// The editing tools serve every map window of the process: a tool left working in a map that closes, or
// in another open map, keeps nothing of it for the next map it works in.
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "tests/ui/MapViewsInput.h"
#include "tools/ToolClipper.h"
#include "tools/ToolTerrain.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "views/DocumentWindow.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QTest>
#include <QToolButton>

#include <string>

namespace
{
class ToolsAcrossMaps : public MapViewsInput
{
protected:
    // The terrain tool shows it while it is active.
    TQteTerrainEditor* terrainEditor = new TQteTerrainEditor(window.get());
    // The path and texture buttons show them.
    TQteEntityGraphEditor* graphEditor = new TQteEntityGraphEditor(window.get());
    TQteTextureApplication* faceWindow = new TQteTextureApplication(window.get());
};

// Each tool holds no viewport, or one of a window that is open.
testing::AssertionResult ToolsHoldOnlyViewportsOf(const std::vector<TQteDocumentWindow*>& open)
{
    for (QTE_Tool* tool : QTE_GetTools())
    {
        QTE_Viewport* viewport = tool->GetViewport();
        bool live = viewport == nullptr;
        for (const TQteDocumentWindow* map : open)
            live = live || map->IndexOfViewport(viewport) >= 0;
        if (!live)
            return testing::AssertionFailure() << "tool " << tool->GetID() << " holds a closed map's view";
    }
    return testing::AssertionSuccess();
}

// The map's brushes selected, as the select tool selects what it is clicked on.
void SelectBrushes(TQteDocumentWindow* map)
{
    QTE_Document& document = *map->m_pDocument;
    document.ClearSelection();
    for (QTE_SelectableObject* object : document.m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        object->m_bSelected = true;
        document.m_Selection.push_back(object);
    }
    ASSERT_GT(document.m_Selection.count, 0u);
}

size_t Pieces(const QTE_ToolClipper& clipper)
{
    return clipper.m_FrontPieces.count + clipper.m_BackPieces.count;
}
} // namespace

TEST_F(ToolsAcrossMaps, TheTerrainToolRaisingInAClosedMapStartsWithoutASubToolInTheNext)
{
    TQteDocumentWindow* first = NewMap();
    Choose("btTerrainTool");
    MoveTo(first, VIEW_XY, Vector(32, 32, 0));
    Click();
    QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
    auto* terrain = static_cast<QTE_ToolTerrain*>(QTE_SelectTool(QTE_ToolTerrain::ID));
    ASSERT_NE(terrain->ActiveSubTool(), nullptr);
    CloseMap();
    EXPECT_TRUE(ToolsHoldOnlyViewportsOf({}));
    EXPECT_EQ(terrain->ActiveSubTool(), nullptr);
    // The window edits the closed map through its tool: it goes with it, its raise button up.
    EXPECT_FALSE(terrainEditor->isVisible());
    EXPECT_FALSE(terrainEditor->btRaiseLower->isChecked());

    TQteDocumentWindow* second = NewMap();
    EXPECT_FALSE(terrainEditor->isVisible()) << "the new map's tool is the select tool";
    Choose("btTerrainTool");
    EXPECT_TRUE(terrainEditor->isVisible());
    EXPECT_EQ(terrain->ActiveSubTool(), nullptr);
    EXPECT_TRUE(terrainEditor->btSelect->isChecked());
    Draw(second);
    // Raising works in the new map as in the first.
    QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
    MoveTo(second, VIEW_XY, Vector(32, 32, 0));
    Press();
    Draw(second);
    Release();
    EXPECT_TRUE(ToolsHoldOnlyViewportsOf({second}));
}

TEST_F(ToolsAcrossMaps, TheTerrainEditorShowsWhileTheActiveMapsToolIsTheTerrainTool)
{
    TQteDocumentWindow* first = NewMap();
    Choose("btTerrainTool");
    TQteDocumentWindow* second = NewMap();
    EXPECT_FALSE(terrainEditor->isVisible()) << "the new map works with the select tool";
    Activate(first);
    EXPECT_TRUE(terrainEditor->isVisible());
    Activate(second);
    EXPECT_FALSE(terrainEditor->isVisible());
    Activate(first);
    // The sub-tool chosen in the window acts in the map that shows it.
    QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
    auto* terrain = static_cast<QTE_ToolTerrain*>(QTE_SelectTool(QTE_ToolTerrain::ID));
    ASSERT_NE(terrain->ActiveSubTool(), nullptr);
    EXPECT_EQ(first->ActiveToolId(), QTE_ToolTerrain::ID);
    // The other map closes; the terrain map keeps its tool and its window.
    Activate(second);
    CloseMap();
    ASSERT_EQ(window->ActiveDocumentWindow(), first);
    EXPECT_TRUE(terrainEditor->isVisible());
    CloseMap();
    EXPECT_FALSE(terrainEditor->isVisible());
}

TEST_F(ToolsAcrossMaps, TheClipperPreviewsTheActiveMapsSelectionOnlyAndLetsGoOfAClosedMaps)
{
    TQteDocumentWindow* first = NewMap();
    DrawBrush(first, Vector(64, 64, 0), Vector(192, 192, 0));
    ASSERT_EQ(Brushes(first), 1);
    SelectBrushes(first);
    TQteDocumentWindow* second = NewMap();
    Choose("btClipTool");

    Activate(first);
    Choose("btClipTool");
    auto* clipper = static_cast<QTE_ToolClipper*>(QTE_SelectTool(QTE_ToolClipper::ID));
    // A line dragged across the brush.
    DragFrom(first, Vector(0, 128, 0), Vector(256, 128, 0));
    Release();
    EXPECT_EQ(Pieces(*clipper), 2u);

    Activate(second);
    Draw(second);
    EXPECT_EQ(Pieces(*clipper), 0u) << "the other map's pieces are drawn in this one";
    Activate(first);
    Draw(first);
    EXPECT_EQ(Pieces(*clipper), 2u) << "the map's preview is back";

    CloseMap();
    EXPECT_TRUE(ToolsHoldOnlyViewportsOf({second}));
    EXPECT_EQ(Pieces(*clipper), 0u);
    ASSERT_EQ(window->ActiveDocumentWindow(), second);
    Draw(second);
    MoveTo(second, VIEW_XY, Vector(0, 0, 0));
    Key(Qt::Key_X);
    Key(Qt::Key_Escape);
    EXPECT_EQ(second->ActiveToolId(), 1) << "Esc returns the map under the cursor to the select tool";
}

TEST_F(ToolsAcrossMaps, KeysReachTheToolInTheViewUnderTheCursorNotTheViewItWorkedInLast)
{
    for (const char* button : {"btClipTool", "btVertexTool"})
    {
        SCOPED_TRACE(button);
        TQteDocumentWindow* first = NewMap();
        TQteDocumentWindow* second = NewMap();
        Choose(button);
        Activate(first);
        Choose(button);
        const int id = first->ActiveToolId();
        MoveTo(first, VIEW_XY);
        Click();
        // Back in the other map, whose tool it is too, without a click there.
        Activate(second);
        MoveTo(second, VIEW_XY);
        Key(Qt::Key_Escape);
        EXPECT_EQ(second->ActiveToolId(), 1);
        EXPECT_EQ(first->ActiveToolId(), id);
        CloseMap();
        CloseMap();
    }
}

TEST_F(ToolsAcrossMaps, EveryToolLeftActiveWhileItsMapClosesWorksInTheNextMap)
{
    // Every button of the tool bar: the tools, and the commands that work with the active one.
    for (QToolButton* toolButton : window->m_pToolButtons)
    {
        const std::string name = toolButton->objectName().toStdString();
        const char* button = name.c_str();
        SCOPED_TRACE(button);
        TQteDocumentWindow* first = NewMap();
        DrawBrush(first, Vector(64, 64, 0), Vector(192, 192, 0));
        SelectBrushes(first);
        Choose(button);
        // The map closes in the middle of a drag.
        DragFrom(first, Vector(0, 128, 0), Vector(256, 144, 0));
        CloseMap();
        EXPECT_TRUE(ToolsHoldOnlyViewportsOf({}));
        // The graph editor shows the closed map's entities: it closes at its next frame.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !graphEditor->isVisible(); }));

        TQteDocumentWindow* second = NewMap();
        Choose(button);
        Draw(second);
        MoveTo(second, VIEW_XY, Vector(32, 32, 0));
        Draw(second);
        for (Qt::Key key : {Qt::Key_X, Qt::Key_Tab, Qt::Key_W, Qt::Key_Return, Qt::Key_Escape})
        {
            Key(key);
            Draw(second);
        }
        Choose(button);
        MoveTo(second, VIEW_XY, Vector(-32, -32, 0));
        Release();
        Click();
        Draw(second);
        EXPECT_TRUE(ToolsHoldOnlyViewportsOf({second}));
        CloseMap();
        // The face window would keep the next round's brush tool from being chosen.
        faceWindow->close();
    }
}

TEST_F(ToolsAcrossMaps, ArrowKeysAndTabOverAMapsViewsLeaveThatMapTheActiveOne)
{
    TQteDocumentWindow* first = NewMap();
    TQteDocumentWindow* second = NewMap();
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Tab})
        for (const int view : {VIEW_3D, VIEW_XY})
        {
            SCOPED_TRACE(testing::Message() << "key " << key << ", view " << view);
            MoveTo(second, view);
            Key(key);
            Key(key);
            QCoreApplication::processEvents();
            EXPECT_EQ(window->ActiveDocumentWindow(), second);
            EXPECT_FALSE(first->m_bActiveChild);
        }
}
