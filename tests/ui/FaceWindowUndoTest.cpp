// The face texture window over a map edited with the mouse and the menus: a face picked in the 3D view
// stays usable when Правка > Отменить and Повторить put back its brush's faces, and each change the
// window makes to faces is one step of the history that undo takes back to the saved bytes before it.
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "ui/QteProgressForm.h"
#include "ui/QteTextureApplication.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr int VIEW_3D = 0;
// A brush of 64 by 64 units at the origin, moved one grid step along x and y with its centre handle:
// the point over both places, and where a click in the top view picks it after the move.
const Vector OVER_BOTH(40, 40, 0);
const Vector MOVED_EDGE(16, 56, 0);
// A second brush to the right of the first.
const Vector OVER_SECOND(128, 32, 0);

class FaceWindowUndo : public MapInMainWindow
{
public:
    using MainWindowFixture::window;
    using MapInMainWindow::Brushes;
    using MapInMainWindow::Click;
    using MapInMainWindow::ClickButton;
    using MapInMainWindow::Document;
    using MapInMainWindow::EditMap;
    using MapInMainWindow::Key;
    using MapInMainWindow::Saved;
    using MapInMainWindow::Trigger;
    using MapInMainWindow::VIEW_XY;

    // The 3D view looks straight down on the point from above the map's brushes.
    void LookDownAt(const Vector& point)
    {
        float top = 0;
        for (const QTE_BrushObject* brush : Brushes())
            top = std::max(top, brush->m_Bounds.maxs.z);
        View(VIEW_3D).m_Camera.SetPosition(Vector(point.x, point.y, top + 256));
        View(VIEW_3D).m_Camera.SetAngles(Vector(0, 0, 0));
    }
    // A press and release of the button in the middle of the 3D view, the frame that runs its pick
    // between them; the view looks over both places of the first brush again, as the map saves it.
    void ClickIn3D(const Vector& over, Qt::MouseButton button)
    {
        LookDownAt(over);
        TGLPanel& panel = Panel(VIEW_3D);
        const QPoint middle(panel.width() / 2, panel.height() / 2);
        const QPoint screen = panel.mapToGlobal(middle);
        cursor.x = screen.x();
        cursor.y = screen.y();
        cursor.widget = &panel;
        QTest::mouseMove(&panel, middle);
        QTest::mousePress(&panel, button, {}, middle);
        Frame(VIEW_3D);
        QTest::mouseRelease(&panel, button, {}, middle);
        LookDownAt(OVER_BOTH);
    }
    // The number typed into the field and ended with Enter.
    static void Type(QDoubleSpinBox* spin, const char* text)
    {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    }
    void ClickFaceButton(const char* name)
    {
        QTest::mouseClick(faceWindow.findChild<QToolButton*>(name), Qt::LeftButton);
    }

    // The brush drawn, selected and moved one grid step with its centre handle; the texture button opens
    // the face window and a click in the 3D view picks the brush's top face.
    void PickTopFaceOfMovedBrush()
    {
        first = DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
        ASSERT_NE(first, nullptr);
        Click(VIEW_XY, Vector(0, 40, 0));
        ASSERT_EQ(Document().m_Selection.count, 1u);
        LookDownAt(OVER_BOTH);
        beforeMove = Saved();
        doneBeforeMove = Done();
        Drag(VIEW_XY, Vector(32, 32, 0), Vector(48, 48, 0));
        ASSERT_EQ(LastEntry(), "Трансформация браша");
        ClickButton("btTextureTool");
        ASSERT_TRUE(faceWindow.isVisible());
        ClickIn3D(OVER_BOTH, Qt::LeftButton);
        ASSERT_EQ(Document().m_Selection.count, 1u);
        ASSERT_EQ(Document().m_Selection[0]->Classify(), SO_MAP_FACE);
        ASSERT_GT(TopFace()->m_Plane.normal.z, 0.9f);
    }
    // The face the selection lists.
    QTE_MapFace* TopFace() const
    {
        const auto& selection = Document().m_Selection;
        return selection.count == 1 && selection[0]->Classify() == SO_MAP_FACE
                   ? static_cast<QTE_MapFace*>(selection[0])
                   : nullptr;
    }
    // Empty when the window's fields show the listed face's scale, shift and rotation.
    std::string ShownAgainstFace() const
    {
        const QTE_MapFace* face = TopFace();
        if (!face)
            return "no face listed";
        const qte_face_texinfo_s& info = face->m_TexInfo;
        const std::pair<const QDoubleSpinBox*, float> fields[] = {
            {faceWindow.seScaleX, info.uScale},     {faceWindow.seScaleY, info.vScale},
            {faceWindow.seOffsetX, info.uShift},    {faceWindow.seOffsetY, info.vShift},
            {faceWindow.seRotation, info.rotation},
        };
        std::string wrong;
        for (const auto& [spin, value] : fields)
        {
            if (std::fabs(spin->value() - value) > 0.005)
                wrong += spin->objectName().toStdString() + " " + std::to_string(spin->value()) + " for " +
                         std::to_string(value) + "; ";
        }
        return wrong;
    }

    int Done() const { return std::atoi(HistoryPanel(0).c_str()); }
    int Undone() const { return std::atoi(HistoryPanel(1).c_str()); }
    // The step done last, above the line between done and undone steps.
    std::string LastEntry() const
    {
        const std::vector<std::string> entries = HistoryEntries();
        for (size_t i = 0; i + 1 < entries.size(); ++i)
        {
            if (entries[i + 1] == "------------")
                return entries[i];
        }
        return "";
    }
    void Undo(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Trigger("miUndo");
    }
    void Redo(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Trigger("miRedo");
    }

    TQteProgressForm progress{window.get()};
    TQteTextureApplication faceWindow{window.get()};
    QTE_BrushObject* first = nullptr;
    std::string beforeMove;
    int doneBeforeMove = 0;
};

// What the user does once the picked face's brush went back with Правка > Отменить.
struct AfterUndo
{
    const char* name;
    std::function<void(FaceWindowUndo&)> run;
};

void PrintTo(const AfterUndo& after, std::ostream* out)
{
    *out << after.name;
}

class FacePickedAcrossUndo : public FaceWindowUndo, public testing::WithParamInterface<AfterUndo>
{
};

const AfterUndo AFTER_UNDO[] = {
    {"RightClickOnTheBrush",
     [](FaceWindowUndo& t)
     {
         t.ClickIn3D(OVER_BOTH, Qt::RightButton);
         ASSERT_EQ(t.Brushes().size(), 1u);
         EXPECT_EQ(t.Document().SeamlessCopySource(),
                   t.Brushes()[0]->m_Faces[t.Document().m_iSeamlessSourceFace]);
     }},
    {"RedoWithTheWindowClosedThenDelete",
     [](FaceWindowUndo& t)
     {
         t.faceWindow.close();
         // The window manager gives the keys back to the main window.
         QApplication::setActiveWindow(t.window.get());
         t.Redo(2);
         t.Click(FaceWindowUndo::VIEW_XY, MOVED_EDGE);
         ASSERT_EQ(t.Document().m_Selection.count, 1u);
         ASSERT_EQ(t.Document().m_Selection[0]->Classify(), SO_BRUSH);
         t.Key(Qt::Key_Delete);
         EXPECT_EQ(t.Brushes().size(), 0u);
         t.Trigger("miUndo");
         EXPECT_EQ(t.Brushes().size(), 1u);
     }},
    {"MapClosedWithTheWindowOpenAndAnotherMade",
     [](FaceWindowUndo& t)
     {
         t.Saved();
         t.Trigger("miCloseCurrentDoc");
         t.EditMap(t.window->miCreateNewClick());
         EXPECT_TRUE(t.faceWindow.isVisible());
         EXPECT_EQ(t.Document().SeamlessCopySource(), nullptr);
         t.ClickIn3D(OVER_BOTH, Qt::RightButton);
         EXPECT_EQ(t.Brushes().size(), 0u);
     }},
};

TEST_P(FacePickedAcrossUndo, TheBrushsFacesPutBackByUndoLeaveNothingPointingAtTheOldOnes)
{
    ASSERT_NO_FATAL_FAILURE(PickTopFaceOfMovedBrush());
    Undo(2);
    ASSERT_EQ(Done(), doneBeforeMove);
    EXPECT_EQ(Difference(Saved(), beforeMove), "");
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(FaceWindow, FacePickedAcrossUndo, testing::ValuesIn(AFTER_UNDO),
                         [](const testing::TestParamInfo<AfterUndo>& info) { return info.param.name; });

// A change made in the face window, of so many steps.
struct FaceEdit
{
    const char* name;
    int steps;
    std::function<void(FaceWindowUndo&)> run;
};

void PrintTo(const FaceEdit& edit, std::ostream* out)
{
    *out << edit.name;
}

class FaceEditsUndo : public FaceWindowUndo, public testing::WithParamInterface<FaceEdit>
{
};

const FaceEdit FACE_EDITS[] = {
    {"ScaleX", 1, [](FaceWindowUndo& t) { t.Type(t.faceWindow.seScaleX, "2"); }},
    {"ShiftXAndY", 2,
     [](FaceWindowUndo& t)
     {
         t.Type(t.faceWindow.seOffsetX, "8");
         t.Type(t.faceWindow.seOffsetY, "4");
     }},
    {"Rotation", 1, [](FaceWindowUndo& t) { t.Type(t.faceWindow.seRotation, "30"); }},
    {"RotationThenReset", 2,
     [](FaceWindowUndo& t)
     {
         t.Type(t.faceWindow.seRotation, "30");
         QTest::mouseClick(t.faceWindow.btReset, Qt::LeftButton);
     }},
    {"RotationThenFit", 2,
     [](FaceWindowUndo& t)
     {
         t.Type(t.faceWindow.seRotation, "30");
         t.ClickFaceButton("btJFit");
     }},
    {"RotationThenJustifyRight", 2,
     [](FaceWindowUndo& t)
     {
         t.Type(t.faceWindow.seRotation, "30");
         t.ClickFaceButton("btJRight");
     }},
    {"ScaleThenSeamlessCopyOntoAnotherBrush", 2,
     [](FaceWindowUndo& t)
     {
         t.Type(t.faceWindow.seScaleX, "2");
         t.ClickIn3D(OVER_SECOND, Qt::RightButton);
     }},
};

TEST_P(FaceEditsUndo, EachChangeIsAStepThatUndoAndRedoGiveBackByteForByte)
{
    const FaceEdit& edit = GetParam();
    // The brush a seamless copy goes onto, drawn before the face window opens.
    DrawBrush(Vector(96, 0, 0), Vector(160, 64, 0));
    PickTopFaceOfMovedBrush();
    const int picked = Done();
    const std::string beforeEdit = Saved();

    edit.run(*this);
    EXPECT_EQ(Done(), picked + edit.steps);
    EXPECT_EQ(LastEntry(), "Наложение текстуры");
    EXPECT_EQ(Undone(), 0);
    EXPECT_EQ(ShownCaption(*map), LastSaved() + "*");
    const std::string edited = Saved();
    ASSERT_TRUE(edited != beforeEdit) << "the change reached the map";

    // Nothing but the change itself is undone, and the window shows the face as it is again.
    Undo(edit.steps);
    EXPECT_EQ(Difference(Saved(), beforeEdit), "");
    EXPECT_EQ(ShownAgainstFace(), "");
    Redo(edit.steps);
    EXPECT_EQ(Difference(Saved(), edited), "");
    EXPECT_EQ(ShownAgainstFace(), "");

    // Back past the move and forward again.
    const int all = Done() - doneBeforeMove;
    Undo(all);
    EXPECT_EQ(Difference(Saved(), beforeMove), "");
    Redo(all);
    EXPECT_EQ(Undone(), 0);
    EXPECT_EQ(Difference(Saved(), edited), "");
    // The face picked comes back with its step, and the window shows it as the map holds it.
    EXPECT_EQ(ShownAgainstFace(), "");
}

INSTANTIATE_TEST_SUITE_P(FaceWindow, FaceEditsUndo, testing::ValuesIn(FACE_EDITS),
                         [](const testing::TestParamInfo<FaceEdit>& info) { return info.param.name; });

// A change that leaves every face as it was adds no step and leaves the saved map unmarked.
TEST_F(FaceWindowUndo, AChangeThatChangesNoFaceAddsNoStep)
{
    PickTopFaceOfMovedBrush();
    ClickFaceButton("btJFit");
    const int done = Done();
    Saved();

    ClickFaceButton("btJFit");
    ClickButton("btTextureTool");
    EXPECT_EQ(Done(), done);
    EXPECT_EQ(ShownCaption(*map), LastSaved());
}

// Faces the face window lists are no objects of a group: Ctrl+G over them groups nothing and adds no step,
// and the undo after it, which shows the selection's groups in the status bar, finds every listed face whole.
TEST_F(FaceWindowUndo, GroupingOverListedFacesGroupsNothingAndTheUndoAfterItReadsThemWhole)
{
    ASSERT_NE(DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0)), nullptr);
    ASSERT_NE(DrawBrush(Vector(96, 0, 0), Vector(160, 64, 0)), nullptr);
    Click(VIEW_XY, Vector(0, 40, 0));
    CtrlClick(Vector(96, 40, 0));
    ASSERT_EQ(Document().m_Selection.count, 2u);
    ClickButton("btTextureTool");
    ASSERT_TRUE(faceWindow.isVisible());
    ASSERT_EQ(Document().m_Selection.count, 12u) << "the two boxes' faces";
    const int done = Done();
    const std::string before = Saved();

    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Document().m_Groups.count, 0u);
    EXPECT_EQ(Done(), done) << "no step";
    for (QTE_SelectableObject* listed : Document().m_Selection)
        EXPECT_EQ(listed->m_pParentGroup, nullptr);
    EXPECT_EQ(Difference(Saved(), before), "");

    Trigger("miUndo");
    Trigger("miRedo");
    ClickButton("btSelectionTool");
    Key(Qt::Key_Delete);
    for (QTE_SelectableObject* listed : Document().m_Selection)
        EXPECT_EQ(listed->m_pParentGroup, nullptr);
}

const char ENTITY_FGD[] = "@SolidClass = worldspawn : \"World\" []\n"
                          "@PointClass size(-16 -16 -16, 16 16 16) = info_player_start : \"Start\" []\n";

class FaceWindowOverEntities : public MapInMainWindow
{
protected:
    FaceWindowOverEntities() : MapInMainWindow(ENTITY_FGD) {}

    TQteTextureApplication faceWindow{window.get()};
};

// An entity selected with a brush when the texture button turns the selection into faces leaves the
// selection whole: it is not drawn selected while no command takes it, and the next click on it once the
// select tool is back selects it rather than taking a selection it no longer has away.
TEST_F(FaceWindowOverEntities, AnEntityThatLeavesTheSelectionForFacesIsUnselectedAndTheNextClickSelectsIt)
{
    ASSERT_NE(DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0)), nullptr);
    QTE_Entity* start = Document().CreatePointEntity("info_player_start", Vector(128, 32, 0));
    ASSERT_NE(start, nullptr);
    Key(Qt::Key_Escape);
    Click(VIEW_XY, Vector(128, 32, 0));
    CtrlClick(Vector(0, 40, 0));
    ASSERT_EQ(Document().m_Selection.count, 2u);

    ClickButton("btTextureTool");
    ASSERT_TRUE(faceWindow.isVisible());
    for (QTE_SelectableObject* listed : Document().m_Selection)
        EXPECT_EQ(listed->Classify(), SO_MAP_FACE);
    EXPECT_FALSE(start->m_bSelected) << "drawn selected, but out of the selection";

    ClickButton("btSelectionTool");
    Click(VIEW_XY, Vector(128, 32, 0));
    EXPECT_TRUE(start->m_bSelected);
    ASSERT_EQ(Document().m_Selection.count, 1u);
    EXPECT_EQ(Document().m_Selection[0], start);
}
} // namespace
