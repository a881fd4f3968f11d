// The editing tools serve every map window of the process: a tool left working in a map that closes, or
// in another open map, keeps nothing of it for the next map it works in.
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "tests/ui/MapViewsInput.h"
#include "tools/ToolClipper.h"
#include "tools/ToolTerrain.h"
#include "ui/QteTerrainEditor.h"
#include "views/DocumentWindow.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QTest>
#include <QToolButton>

namespace
{
class ToolsAcrossMaps : public MapViewsInput
{
protected:
    // The terrain tool shows it while it is active.
    TQteTerrainEditor* terrainEditor = new TQteTerrainEditor(window.get());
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

    TQteDocumentWindow* second = NewMap();
    Choose("btTerrainTool");
    EXPECT_TRUE(terrainEditor->isVisible());
    EXPECT_EQ(terrain->ActiveSubTool(), nullptr);
    Draw(second);
    // Raising works in the new map as in the first.
    QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
    MoveTo(second, VIEW_XY, Vector(32, 32, 0));
    Press();
    Draw(second);
    Release();
    EXPECT_TRUE(ToolsHoldOnlyViewportsOf({second}));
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
    const struct
    {
        int id;
        const char* button;
    } tools[] = {{1, "btSelectionTool"}, {2, "btCameraTool"}, {3, "btMagnifyTool"}, {4, "btNewBrush"},
                 {5, "btVertexTool"},    {6, "btClipTool"},   {7, "btEnts"},        {8, "btTerrainTool"}};
    for (const auto& tool : tools)
    {
        SCOPED_TRACE(tool.button);
        TQteDocumentWindow* first = NewMap();
        DrawBrush(first, Vector(64, 64, 0), Vector(192, 192, 0));
        SelectBrushes(first);
        Choose(tool.button);
        // The map closes in the middle of a drag.
        DragFrom(first, Vector(0, 128, 0), Vector(256, 144, 0));
        CloseMap();
        EXPECT_TRUE(ToolsHoldOnlyViewportsOf({}));

        TQteDocumentWindow* second = NewMap();
        Choose(tool.button);
        Draw(second);
        MoveTo(second, VIEW_XY, Vector(32, 32, 0));
        Draw(second);
        for (Qt::Key key : {Qt::Key_X, Qt::Key_Tab, Qt::Key_W, Qt::Key_Return, Qt::Key_Escape})
        {
            Key(key);
            Draw(second);
        }
        Choose(tool.button);
        MoveTo(second, VIEW_XY, Vector(-32, -32, 0));
        Release();
        Click();
        Draw(second);
        EXPECT_TRUE(ToolsHoldOnlyViewportsOf({second}));
        CloseMap();
    }
}
