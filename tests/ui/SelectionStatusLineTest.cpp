// The status bar's selection panel after clicks of the select tool in the top view: it names what is
// selected, as the box and its handles show it.
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "tests/ui/MapInMainWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int SELECTION_PANEL = 4;

class SelectionStatusLine : public MapInMainWindow
{
protected:
    std::string Shown() const { return StatusText(SELECTION_PANEL); }
    bool Selected(const QTE_BrushObject* brush) const
    {
        for (const QTE_SelectableObject* object : Document().m_Selection)
        {
            if (object == brush)
                return brush->m_bSelected;
        }
        return false;
    }
};
} // namespace

TEST_F(SelectionStatusLine, ASecondClickWhereBrushesOverlapKeepsTheSelectedBrushNamed)
{
    QTE_BrushObject* left = DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    QTE_BrushObject* right = DrawBrush(Vector(32, 32, 0), Vector(96, 96, 0));
    ASSERT_TRUE(left && right);
    Key(Qt::Key_Escape);
    const QTE_BoxGizmo& box = *Document().m_pBoxGizmo;

    for (int click = 1; click <= 3; ++click)
    {
        SCOPED_TRACE("click " + std::to_string(click));
        // The right brush's left side, inside the left brush.
        Click(VIEW_XY, Vector(32, 48, 0));
        Frame(VIEW_XY);
        ASSERT_EQ(Document().m_Selection.count, 1u);
        EXPECT_TRUE(Selected(left) || Selected(right));
        EXPECT_TRUE(box.IsVisible());
        EXPECT_EQ(Shown(), "Браш с 6 гранями");
    }
}

TEST_F(SelectionStatusLine, TwoBrushesSelectedWithCtrlAreCounted)
{
    QTE_BrushObject* left = DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    QTE_BrushObject* right = DrawBrush(Vector(128, 0, 0), Vector(192, 64, 0));
    ASSERT_TRUE(left && right);
    Key(Qt::Key_Escape);

    // Brushes are picked on their outlines.
    Click(VIEW_XY, Vector(0, 40, 0));
    Frame(VIEW_XY);
    ASSERT_TRUE(Selected(left));
    EXPECT_EQ(Shown(), "Браш с 6 гранями");
    CtrlClick(Vector(128, 40, 0));
    Frame(VIEW_XY);
    ASSERT_TRUE(Selected(left) && Selected(right)) << "Ctrl adds to the selection";
    EXPECT_EQ(Shown(), "2 объектов");
}
