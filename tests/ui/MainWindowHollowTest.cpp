// Сделать полым and Разгруппировать from the main menu on brushes drawn and clicked in the views of a
// map in the main window.
#include "core/ConsoleOutput.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "tests/support/ConsoleLines.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteHollowThicknessDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
class MainWindowHollow : public MapInMainWindow
{
protected:
    // Сделать полым with walls of that thickness typed into the dialog.
    void Hollow(int thickness)
    {
        WhenModalShown(
            [this, thickness](QWidget*)
            {
                dialog.seThickness->setValue(thickness);
                QTest::mouseClick(dialog.btOk, Qt::LeftButton);
            });
        Trigger("miMakeHollow");
    }

    // A 64-unit square brush drawn, selected and taken into the vertex tool.
    QTE_BrushObject* BrushInVertexTool()
    {
        QTE_BrushObject* brush = DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
        Click(VIEW_XY, Vector(0, 40, 0));
        EXPECT_EQ(Document().m_Selection.count, 1u);
        ClickButton("btVertexTool");
        return brush;
    }
    // A press over from with the frames of the object pick and the corner pick, the cursor to to, a
    // frame, the release.
    void VertexDrag(const Vector& from, const Vector& to)
    {
        MoveTo(VIEW_XY, from);
        Press(VIEW_XY, 2);
        MoveTo(VIEW_XY, to);
        Frame(VIEW_XY);
        Release(VIEW_XY);
    }

    // Hollows the selected brush and checks that its walls replace it, grouped, and together fill the box
    // the edited brush filled.
    void ExpectHollowedWithin(QTE_BrushObject* brush)
    {
        const BBox edited = brush->m_Bounds;
        Hollow(4);
        const std::vector<QTE_BrushObject*> walls = Brushes();
        ASSERT_GE(walls.size(), 6u) << "walls around the moved corner";
        BBox around = walls[0]->m_Bounds;
        for (QTE_BrushObject* wall : walls)
        {
            EXPECT_NE(wall, brush);
            EXPECT_NE(wall->m_pParentGroup, nullptr) << "the walls are grouped";
            for (int axis = 0; axis < 3; ++axis)
            {
                around.mins[axis] = std::min(around.mins[axis], wall->m_Bounds.mins[axis]);
                around.maxs[axis] = std::max(around.maxs[axis], wall->m_Bounds.maxs[axis]);
            }
        }
        EXPECT_EQ(around.mins, edited.mins);
        EXPECT_EQ(around.maxs, edited.maxs) << "the walls reach the moved corner";
    }

    // Each brush of the map as its faces' planes, every number with its sign, faces and brushes sorted.
    std::vector<std::string> BrushPlanes() const
    {
        std::vector<std::string> brushes;
        for (const QTE_BrushObject* brush : Brushes())
        {
            std::vector<std::string> faces;
            for (const QTE_MapFace* face : brush->m_Faces)
            {
                const Plane& plane = face->m_Plane;
                std::string text;
                for (float number : {plane.normal.x, plane.normal.y, plane.normal.z, plane.dist})
                    text += (std::signbit(number) ? " -" : " +") + std::to_string(std::fabs(number));
                faces.push_back(text);
            }
            std::sort(faces.begin(), faces.end());
            std::string line;
            for (const std::string& face : faces)
                line += "(" + face + ")";
            brushes.push_back(line);
        }
        std::sort(brushes.begin(), brushes.end());
        return brushes;
    }

    TQteHollowThicknessDialog dialog{window.get()};
};
} // namespace

// The walls' planes come from their polygons, the pasted walls' from the points the clipboard carries:
// the same plane either way, down to the sign of a zero.
TEST_F(MainWindowHollow, HollowedWallsCutAndPastedInPlaceComeBackWithTheirPlanes)
{
    DrawBrush(Vector(0, 0, 0), Vector(96, 96, 0));
    Click(VIEW_XY, Vector(0, 40, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u);
    Hollow(2);
    ASSERT_EQ(Brushes().size(), 6u);
    Click(VIEW_XY, Vector(-80, -80, 0));
    Click(VIEW_XY, Vector(0, 64, 0));
    ASSERT_EQ(Document().m_Selection.count, 7u) << "six walls and their group";
    const std::vector<std::string> before = BrushPlanes();

    Trigger("miCut");
    ASSERT_EQ(Brushes().size(), 0u);
    Trigger("miPaste");
    EXPECT_EQ(BrushPlanes(), before);
}

TEST_F(MainWindowHollow, TheWallsOfAHollowedBoxUngroupAndAClickThenSelectsOneWall)
{
    // 96 x 96 x 16.
    DrawBrush(Vector(0, 0, 0), Vector(96, 96, 0));
    Click(VIEW_XY, Vector(0, 40, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u);
    Hollow(4);
    const std::vector<QTE_BrushObject*> walls = Brushes();
    ASSERT_EQ(walls.size(), 6u);
    QTE_ObjectGroup* group = walls[0]->m_pParentGroup;
    ASSERT_NE(group, nullptr);

    // A click on empty space, then on the west wall's outer face: the whole group is selected.
    Click(VIEW_XY, Vector(-80, -80, 0));
    Click(VIEW_XY, Vector(0, 64, 0));
    EXPECT_EQ(Document().m_Selection.count, 7u) << "six walls and their group";
    Trigger("miUngroup");
    EXPECT_EQ(Document().m_Groups.count, 0u);
    for (QTE_BrushObject* wall : Brushes())
        EXPECT_EQ(wall->m_pParentGroup, nullptr);
    EXPECT_EQ(Document().m_Selection.count, 6u) << "the walls stay selected, loose";
    EXPECT_EQ(StatusText(4), "6 объектов");

    Click(VIEW_XY, Vector(-80, -80, 0));
    Click(VIEW_XY, Vector(0, 64, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u) << "one loose wall";
    EXPECT_EQ(Document().m_Selection[0]->Classify(), SO_BRUSH);
}

TEST_F(MainWindowHollow, ABrushWithACornerDraggedOutIsHollowedToo)
{
    QTE_BrushObject* brush = BrushInVertexTool();
    ASSERT_NE(brush, nullptr);
    // A box around the corner and Enter pick its top and bottom points; they are dragged out together.
    VertexDrag(Vector(56, 56, 0), Vector(72, 72, 0));
    Key(Qt::Key_Return);
    VertexDrag(Vector(64, 64, 0), Vector(96, 80, 0));
    Key(Qt::Key_Return);
    ASSERT_EQ(Brushes().size(), 1u);
    ASSERT_GT(brush->m_Bounds.maxs.x, 64.0f) << "the corner moved";
    ASSERT_EQ(Document().m_Selection.count, 1u) << "Enter keeps the brush selected";
    ExpectHollowedWithin(brush);
}

TEST_F(MainWindowHollow, ABrushWithOneCornerMovedAloneIsHollowedAroundTheFacesEnterMadeFlat)
{
    QTE_BrushObject* brush = BrushInVertexTool();
    ASSERT_NE(brush, nullptr);
    // A click picks only the corner drawn on top; the faces beside it would bend, so Enter settles the
    // brush into flat faces around the moved corner, and hollowing keeps that corner.
    VertexDrag(Vector(64, 64, 0), Vector(64, 64, 0));
    VertexDrag(Vector(64, 64, 0), Vector(96, 80, 0));
    Key(Qt::Key_Return);
    ASSERT_EQ(Document().m_Selection.count, 1u);
    ASSERT_EQ(brush->m_Bounds.maxs.x, 96.0f) << "the corner moved";
    ExpectHollowedWithin(brush);
}

TEST_F(MainWindowHollow, HollowAndCarveWithNothingSelectedSaySoAndChangeNothing)
{
    DrawBrush(Vector(0, 0, 0), Vector(96, 96, 0));
    Click(VIEW_XY, Vector(-200, -200, 0));
    ASSERT_EQ(Document().m_Selection.count, 0u);
    const struct
    {
        const char* item;
        const char* said;
    } cases[] = {{"miMakeHollow", "Сделать полым: ничего не выделено"},
                 {"miCarve", "Вырезать в: ничего не выделено"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        ConsoleLines console;
        // No thickness is asked for what would not be hollowed: a form shown is closed and counted.
        bool asked = false;
        QTimer::singleShot(0, window.get(),
                           [&asked]
                           {
                               if (QWidget* modal = QApplication::activeModalWidget())
                               {
                                   asked = true;
                                   modal->close();
                               }
                           });
        Trigger(c.item);
        QCoreApplication::processEvents();
        EXPECT_FALSE(asked);
        EXPECT_EQ(StatusText(4), c.said);
        EXPECT_TRUE(console.Contains(c.said));
        EXPECT_EQ(Brushes().size(), 1u);
    }
}
