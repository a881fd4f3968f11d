// The main window's tool buttons as the user sees them while working in the maps' views: one button shows
// checked, the active tool's, whichever way the tool was chosen.
#include "tests/ui/MapViewsInput.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "views/DocumentWindow.h"

#include <QTest>
#include <QToolButton>

#include <string>

namespace
{
class ToolButtons : public MapViewsInput
{
protected:
    // The buttons shown checked, by name.
    std::string Checked() const
    {
        std::string names;
        for (QToolButton* button : window->m_pToolButtons)
            if (button->isChecked())
                names += std::string(names.empty() ? "" : " ") + button->objectName().toStdString();
        return names;
    }

    TQteTerrainEditor* terrainEditor = new TQteTerrainEditor(window.get());
    TQteEntityGraphEditor* graphEditor = new TQteEntityGraphEditor(window.get());
    TQteTextureApplication* faceWindow = new TQteTextureApplication(window.get());
};

TEST_F(ToolButtons, EachToolsButtonShowsCheckedAloneWhenChosen)
{
    TQteDocumentWindow* map = NewMap();
    EXPECT_EQ(Checked(), "btSelectionTool");
    for (const char* button : {"btMagnifyTool", "btEnts", "btNewBrush", "btClipTool", "btVertexTool",
                               "btTerrainTool", "btSelectionTool", "btCameraTool"})
    {
        Choose(button);
        EXPECT_EQ(Checked(), button);
        // A second click on the checked button leaves it checked: the tool stays.
        Choose(button);
        EXPECT_EQ(Checked(), button);
    }
    // The camera stays chosen across navigation in the 3D view until another tool is.
    MoveTo(map, VIEW_3D);
    Click();
    EXPECT_EQ(Checked(), "btCameraTool");
    Choose("btNewBrush");
    EXPECT_EQ(Checked(), "btNewBrush");
}

TEST_F(ToolButtons, CommandButtonsLeaveTheActiveToolsButtonChecked)
{
    TQteDocumentWindow* map = NewMap();
    Choose("btNewBrush");
    for (const char* button : {"btApplyCurrent", "btPathTool"})
    {
        Choose(button);
        EXPECT_EQ(Checked(), "btNewBrush") << button;
    }
    graphEditor->close();
    // The texture button works with the select tool.
    Choose("btTextureTool");
    EXPECT_TRUE(faceWindow->isVisible());
    EXPECT_EQ(map->ActiveToolId(), 1);
    EXPECT_EQ(Checked(), "btSelectionTool");
    // Buttons of tools the face window does not work with do nothing while it shows.
    Choose("btClipTool");
    EXPECT_EQ(Checked(), "btSelectionTool");
    faceWindow->close();
}

TEST_F(ToolButtons, DrawingABrushShowsOnlyTheBrushButtonAndKeysThatChangeTheToolMoveTheCheck)
{
    TQteDocumentWindow* map = NewMap();
    Choose("btNewBrush");
    DragFrom(map, Vector(0, 0, 0), Vector(128, 128, 0));
    EXPECT_EQ(Checked(), "btNewBrush") << "while the box is drawn";
    Release();
    Key(Qt::Key_Return);
    ASSERT_EQ(Brushes(map), 1);
    EXPECT_EQ(Checked(), "btNewBrush");

    // Esc leaves the clipper, the vertex tool and the terrain tool for the select tool.
    for (const char* button : {"btClipTool", "btVertexTool", "btTerrainTool"})
    {
        SCOPED_TRACE(button);
        Choose(button);
        MoveTo(map, VIEW_XY, Vector(256, 256, 0));
        Key(Qt::Key_Escape);
        EXPECT_EQ(map->ActiveToolId(), 1);
        EXPECT_EQ(Checked(), "btSelectionTool");
    }
}

TEST_F(ToolButtons, EachMapShowsItsOwnToolWhenActivatedAndNoneWithoutAMap)
{
    TQteDocumentWindow* first = NewMap();
    Choose("btVertexTool");
    TQteDocumentWindow* second = NewMap();
    Choose("btEnts");
    Activate(first);
    EXPECT_EQ(Checked(), "btVertexTool");
    Activate(second);
    EXPECT_EQ(Checked(), "btEnts");
    CloseMap();
    EXPECT_EQ(Checked(), "btVertexTool");
    CloseMap();
    EXPECT_EQ(Checked(), "");
}
} // namespace
