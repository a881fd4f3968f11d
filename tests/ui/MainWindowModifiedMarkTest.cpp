// Every edit made through the main window's tools, menus and keys after a save marks the map: its caption
// shows "*" and Файл > Закрыть asks before the change is lost. Undo and redo after a save count as edits.
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "views/DocumentWindow.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
class MainWindowModifiedMark;

struct MarkedEdit
{
    const char* name;
    // Done before the save, after two brushes were drawn and the first one selected.
    std::function<void(MainWindowModifiedMark&)> before;
    // The edit after the save.
    std::function<void(MainWindowModifiedMark&)> edit;
};

void PrintTo(const MarkedEdit& edit, std::ostream* out)
{
    *out << edit.name;
}

class MainWindowModifiedMark : public MapInMainWindow, public testing::WithParamInterface<MarkedEdit>
{
public:
    // Two brushes drawn, the first one selected.
    void TwoBrushes()
    {
        first = DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
        DrawBrush(Vector(128, 0, 0), Vector(192, 32, 0));
        Click(VIEW_XY, Vector(0, 40, 0));
        ASSERT_EQ(Document().m_Selection.count, 1u);
    }
    // A selection box dragged round both brushes, and Enter.
    void SelectBoth()
    {
        Click(VIEW_XY, Vector(400, 400, 0));
        Drag(VIEW_XY, Vector(-48, -48, 0), Vector(240, 112, 0));
        Key(Qt::Key_Return);
        ASSERT_EQ(Document().m_Selection.count, 2u);
    }
    // The first brush moved with its centre handle.
    void MoveFirst() { Drag(VIEW_XY, Vector(32, 32, 0), Vector(96, 80, 0)); }
    // A corner of the first brush dragged in the vertex tool, and Enter.
    void DragCorner()
    {
        ClickButton("btVertexTool");
        MoveTo(VIEW_XY, Vector(64, 64, 0));
        Press(VIEW_XY, 2);
        MoveTo(VIEW_XY, Vector(96, 96, 0));
        Frame(VIEW_XY);
        Release(VIEW_XY);
        Key(Qt::Key_Return);
    }

    using MapInMainWindow::Brushes;
    using MapInMainWindow::Document;
    using MapInMainWindow::Key;
    using MapInMainWindow::Trigger;
    QTE_BrushObject* first = nullptr;
};

// The brush's corners, face by face.
std::vector<std::string> BrushShape(const QTE_BrushObject& brush)
{
    std::vector<std::string> corners;
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            const Vector& corner = face->m_pVertices[i];
            char text[96];
            snprintf(text, sizeof(text), "%g %g %g", corner.x, corner.y, corner.z);
            corners.push_back(text);
        }
    }
    return corners;
}

TEST_P(MainWindowModifiedMark, AnEditAfterASaveMarksTheCaptionAndClosingAsks)
{
    const MarkedEdit& edit = GetParam();
    TwoBrushes();
    ASSERT_NE(first, nullptr);
    if (edit.before)
        edit.before(*this);
    SaveMapAs(*window, prompts, app.dir().file("правка.tqm"));
    ASSERT_EQ(ShownCaption(*map), "правка.tqm");

    edit.edit(*this);
    EXPECT_EQ(ShownCaption(*map), "правка.tqm*");
    EXPECT_EQ(CloseQuestions(*window, prompts), std::vector<std::string>{SaveChangesQuestion("правка.tqm")});
    EXPECT_EQ(window->ActiveDocumentWindow(), map) << "Отмена keeps the map open";
}

// An edit of the first brush that must change its shape.
std::function<void(MainWindowModifiedMark&)> ReshapingFirst(std::function<void(MainWindowModifiedMark&)> edit)
{
    return [edit](MainWindowModifiedMark& t)
    {
        const std::vector<std::string> before = BrushShape(*t.first);
        edit(t);
        EXPECT_NE(BrushShape(*t.first), before);
    };
}

const MarkedEdit MARKED_EDITS[] = {
    {"MoveWithTheBox", {}, ReshapingFirst([](MainWindowModifiedMark& t) { t.MoveFirst(); })},
    {"Flip", {}, ReshapingFirst([](MainWindowModifiedMark& t) { t.Trigger("miFlipHorWorld"); })},
    {"VertexToolCorner", {}, ReshapingFirst([](MainWindowModifiedMark& t) { t.DragCorner(); })},
    {"Group",
     {},
     [](MainWindowModifiedMark& t)
     {
         t.SelectBoth();
         t.Trigger("miMergeToGroup");
         EXPECT_EQ(t.Document().m_Groups.count, 1u);
     }},
    {"Ungroup",
     [](MainWindowModifiedMark& t)
     {
         t.SelectBoth();
         t.Trigger("miMergeToGroup");
         ASSERT_EQ(t.Document().m_Groups.count, 1u);
     },
     [](MainWindowModifiedMark& t)
     {
         t.Trigger("miUngroup");
         EXPECT_EQ(t.Document().m_Groups.count, 0u);
     }},
    // A map emptied of every brush still differs from its file.
    {"DeleteEverything",
     {},
     [](MainWindowModifiedMark& t)
     {
         t.SelectBoth();
         t.Key(Qt::Key_Delete);
         EXPECT_TRUE(t.Brushes().empty());
     }},
    {"CutEverything",
     {},
     [](MainWindowModifiedMark& t)
     {
         t.SelectBoth();
         t.Key(Qt::Key_X, Qt::ControlModifier);
         EXPECT_TRUE(t.Brushes().empty());
     }},
    {"UndoPastTheSave", [](MainWindowModifiedMark& t) { t.MoveFirst(); },
     [](MainWindowModifiedMark& t)
     {
         const std::vector<std::string> moved = BrushShape(*t.first);
         t.Key(Qt::Key_Z, Qt::ControlModifier);
         EXPECT_NE(BrushShape(*t.first), moved);
     }},
    {"RedoPastTheSave",
     [](MainWindowModifiedMark& t)
     {
         t.MoveFirst();
         t.Key(Qt::Key_Z, Qt::ControlModifier);
     },
     [](MainWindowModifiedMark& t)
     {
         const std::vector<std::string> back = BrushShape(*t.first);
         t.Key(Qt::Key_Y, Qt::ControlModifier);
         EXPECT_NE(BrushShape(*t.first), back);
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, MainWindowModifiedMark, testing::ValuesIn(MARKED_EDITS),
                         [](const testing::TestParamInfo<MarkedEdit>& info) { return info.param.name; });

// The selection and the box around it are not stored in the file: choosing and taking the choice back
// leave a saved map as it was.
TEST_F(MainWindowModifiedMark, ASelectionAndItsUndoLeaveASavedMapUnmarked)
{
    TwoBrushes();
    SaveMapAs(*window, prompts, app.dir().file("выбор.tqm"));
    const std::vector<std::string> shape = BrushShape(*first);
    Click(VIEW_XY, Vector(128, 16, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u);
    ASSERT_NE(Document().m_Selection[0], first);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(HistoryPanel(1), "1 отм.") << "a step was taken back";
    ASSERT_EQ(BrushShape(*first), shape);
    EXPECT_EQ(ShownCaption(*map), "выбор.tqm");
    EXPECT_TRUE(CloseQuestions(*window, prompts).empty());
    EXPECT_TRUE(window->DocumentWindows().empty()) << "closed unasked";
}
// A press and release on the selected brush's box without a move records a step that changed nothing.
TEST_F(MainWindowModifiedMark, APressOnTheSelectedBrushWithoutAMoveLeavesASavedMapUnmarked)
{
    TwoBrushes();
    SaveMapAs(*window, prompts, app.dir().file("нажатие.tqm"));
    const std::vector<std::string> shape = BrushShape(*first);
    Click(VIEW_XY, Vector(32, 32, 0));
    ASSERT_EQ(BrushShape(*first), shape);
    EXPECT_EQ(ShownCaption(*map), "нажатие.tqm");
    EXPECT_TRUE(CloseQuestions(*window, prompts).empty());
}
} // namespace
