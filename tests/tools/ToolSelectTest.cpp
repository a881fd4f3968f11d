// The select tool in the document window's views: clicks picked by real frames, the selection
// rectangle, the keys, mouse look, the 3D views' motion and the face texture window's face picks.
#include "tools/ToolSelect.h"

#include "engine/GLEntryPoints.h"

#include "core/EditorOptions.h"
#include "core/KeyStates.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/EntityEditorServices.h"
#include "document/MapFace.h"
#include "document/SelectionHelper.h"
#include "tests/support/ToolKeys.h"
#include "tests/support/ValueScope.h"
#include "tests/tools/ToolWindow.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr uint8_t KEY_SPACE = 32;

// The face texture window shown, with the faces it loads recorded.
struct FaceWindowShown : QTE_EditorWindowServices
{
    FaceWindowShown() { QTE_SetEditorWindowServices(this); }
    ~FaceWindowShown() override { QTE_SetEditorWindowServices(nullptr); }
    bool TextureWindowVisible() const override { return true; }
    void LoadFromFace(QTE_MapFace* face) override { loaded.push_back(face); }

    std::vector<QTE_MapFace*> loaded;
};

// The brush's faces of that texture scale along U.
std::vector<QTE_MapFace*> FacesScaled(QTE_BrushObject* brush, float uScale)
{
    std::vector<QTE_MapFace*> faces;
    for (QTE_MapFace* face : brush->m_Faces)
        if (face->m_TexInfo.uScale == uScale)
            faces.push_back(face);
    return faces;
}

struct PropertiesWindowShown : QTE_EntityEditorServices
{
    PropertiesWindowShown() { QTE_SetEntityEditorServices(this); }
    ~PropertiesWindowShown() override { QTE_SetEntityEditorServices(nullptr); }
    bool PropertiesWindowVisible() const override { return true; }
};

bool OwnsFace(QTE_BrushObject* brush, QTE_MapFace* face)
{
    for (QTE_MapFace* each : brush->m_Faces)
        if (each == face)
            return true;
    return false;
}

// Two 64-unit brushes side by side in the XY view, the select tool active.
class SelectToolTest : public ToolWindowTest
{
protected:
    SelectToolTest()
    {
        tool = &select;
        window.m_pActiveTool = &select;
        left = AddBrush(Vector(-128, -32, 0), Vector(-64, 32, 64));
        right = AddBrush(Vector(64, -32, 0), Vector(128, 32, 64));
    }

    // A point on the brush's outline in the XY view: the middle of its left edge.
    static Vector Edge(QTE_BrushObject* brush)
    {
        return Vector(brush->m_Bounds.mins.x, (brush->m_Bounds.mins.y + brush->m_Bounds.maxs.y) / 2, 0);
    }
    // A point inside the brush's outline in the XY view, where only its top and bottom faces are.
    static Vector Inside(QTE_BrushObject* brush)
    {
        return Vector(brush->m_Bounds.mins.x + 3, (brush->m_Bounds.mins.y + brush->m_Bounds.maxs.y) / 2, 0);
    }
    // A left click in the 3D view just below and left of its centre, beside the 3D gizmo's sphere and
    // arrows when the box centre is in the middle of the view.
    void ClickIn3D()
    {
        MoveFromCentre(VIEW_3D, -15, 15);
        Press(0);
        Frame(VIEW_3D);
        Release(0);
    }
    bool Only(QTE_SelectableObject* object) const
    {
        return document.m_Selection.count == 1 && document.m_Selection[0] == object && object->m_bSelected;
    }

    AnsweringTool<QTE_ToolSelect> select{&answer};
    QTE_BrushObject* left;
    QTE_BrushObject* right;
};
} // namespace

TEST_F(SelectToolTest, AClickSelectsExactlyTheBrushWithOneRecordAndCtrlClickUnselectsItWithoutOne)
{
    Click(VIEW_XY, Edge(left));
    ASSERT_TRUE(Only(left));

    size_t records = UndoCount();
    Click(VIEW_XY, Edge(right));
    EXPECT_TRUE(Only(right));
    EXPECT_FALSE(left->m_bSelected);
    EXPECT_EQ(UndoCount(), records + 1);
    EXPECT_EQ(LastUndoName(), "Выбор");
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.m_vMins, right->m_Bounds.mins);
    EXPECT_EQ(box.m_vMaxs, right->m_Bounds.maxs);

    // In the 2D views the box's frame covers what it holds, so the 3D view clicks the selected brush:
    // its camera looks level along y at the right brush.
    View(VIEW_3D).m_Camera.SetPosition(Vector(96, -400, 32));
    View(VIEW_3D).m_Camera.SetAngles(Vector(90, 0, 0));
    Hold(Qt::Key_Control);
    records = UndoCount();
    ClickIn3D();
    EXPECT_FALSE(right->m_bSelected);
    EXPECT_EQ(document.m_Selection.count, 0u);
    EXPECT_EQ(UndoCount(), records);
    EXPECT_EQ(box.m_vMins, right->m_Bounds.mins) << "the box is not refitted";
    EXPECT_EQ(box.m_vMaxs, right->m_Bounds.maxs);

    // Ctrl adds to the selection instead of replacing it.
    Click(VIEW_XY, Edge(left));
    ClickIn3D();
    EXPECT_EQ(document.m_Selection.count, 2u);
    EXPECT_EQ(box.m_vMins, left->m_Bounds.mins);
    EXPECT_EQ(box.m_vMaxs, right->m_Bounds.maxs);
    LetGo(Qt::Key_Control);
}

TEST_F(SelectToolTest, EmptySpaceClearsTheSelectionAndStartsARectangleThatAReleaseInPlaceHides)
{
    Click(VIEW_XY, Edge(left));
    MoveTo(VIEW_XY, Vector(8, 100, 0));
    Press(0);
    Frame(VIEW_XY);
    EXPECT_EQ(document.m_Selection.count, 0u);
    EXPECT_FALSE(left->m_bSelected);
    EXPECT_TRUE(box.IsVisible());
    EXPECT_TRUE(box.m_bCreating);
    EXPECT_EQ(box.m_iColorScheme, QTE_BoxGizmo::SCHEME_SELECTION);

    EXPECT_TRUE(Release(0));
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(document.m_Selection.count, 0u);
}

TEST_F(SelectToolTest, WithAutomaticSelectionADraggedRectangleSelectsWhatItEnclosesWithOneRecord)
{
    ValueScope autoSelect(EditorOptions.m_bAutoSelect, true);
    QTE_BrushObject* far = AddBrush(Vector(200, 100, 0), Vector(232, 132, 64));
    const size_t records = UndoCount();

    Drag(VIEW_XY, Vector(-160, -80, 0), Vector(160, 80, 0));

    EXPECT_TRUE(left->m_bSelected);
    EXPECT_TRUE(right->m_bSelected);
    EXPECT_FALSE(far->m_bSelected);
    EXPECT_EQ(document.m_Selection.count, 2u);
    // The rectangle's own record, then the selection's.
    ASSERT_EQ(UndoCount(), records + 2);
    EXPECT_EQ(LastUndoName(), "Выбор");
    EXPECT_EQ(box.m_vMins, left->m_Bounds.mins);
    EXPECT_EQ(box.m_vMaxs, right->m_Bounds.maxs);
}

TEST_F(SelectToolTest, AClickInsideTheVisibleBoxTogglesItsModeAndKeepsTheSelection)
{
    Click(VIEW_XY, Edge(left));
    ASSERT_EQ(box.m_iMode, QTE_BoxGizmo::MODE_RESIZE);
    const size_t records = UndoCount();

    // Away from the handles.
    Click(VIEW_XY, Vector(-76, 10, 0));
    EXPECT_EQ(box.m_iMode, QTE_BoxGizmo::MODE_ROTATE);
    EXPECT_TRUE(Only(left));
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(UndoCount(), records);

    Click(VIEW_XY, Vector(-76, 10, 0));
    EXPECT_EQ(box.m_iMode, QTE_BoxGizmo::MODE_RESIZE);
    EXPECT_TRUE(Only(left));
}

TEST_F(SelectToolTest, KeysCloneGrabAndDropTheSelectionAndPassOnWhatTheyCannotDo)
{
    // The view's frame tells the tool the viewport under the cursor.
    MoveTo(VIEW_XY, Vector(0, 0, 0));
    Frame(VIEW_XY);
    EXPECT_FALSE(Key(KEY_SPACE)) << "nothing selected";
    EXPECT_FALSE(Key(KEY_ENTER)) << "box hidden";

    Click(VIEW_XY, Edge(left));
    const uint32_t objects = document.m_Objects.count;
    // The Space passed on before fires again now.
    EXPECT_TRUE(Key(KEY_SPACE));
    EXPECT_EQ(document.m_Objects.count, objects + 1);
    EXPECT_EQ(left->m_Bounds.mins, Vector(-112, -16, 0)) << "the original moves a grid step on";

    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(document.m_Selection.count, 0u);
    EXPECT_FALSE(left->m_bSelected);

    box.m_vMins = Vector(32, -64, -64);
    box.m_vMaxs = Vector(160, 64, 64);
    box.Show();
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_TRUE(Only(right));
    EXPECT_EQ(LastUndoName(), "Выбор");
}

TEST_F(SelectToolTest, MiddleButtonAndLeftShiftTakeTheCursorAndTheRightButtonOpensTheMenu)
{
    // The window sets the camera's mode for every press (turning for the left button) before the tool
    // sees it, so the mode tells nothing of the tool: what the tool decides is whether the press takes
    // the cursor for the camera at once or asks the view's next frame for a pick.
    struct Case
    {
        int button;
        uint8_t key;
        bool captured;
    };
    const Case cases[] = {
        {1, 0, true},
        {0, VK_LSHIFT, true},
        // Right Shift leaves the press a pick.
        {0, VK_RSHIFT, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.button) + " " + std::to_string(int(c.key)));
        document.m_Picking.m_iState = QTE_SelectionHelper::STATE_IDLE;
        MoveFromCentre(VIEW_3D, 100, 50);
        QTE_SetKeyDown(c.key, true);
        EXPECT_TRUE(Press(c.button)) << "the tool takes the press";
        QTE_SetKeyDown(c.key, false);
        EXPECT_EQ(View(VIEW_3D).m_bCursorCaptured, c.captured);
        EXPECT_EQ(document.m_Picking.m_iState,
                  c.captured ? QTE_SelectionHelper::STATE_IDLE : QTE_SelectionHelper::STATE_OBJECT_PICK);
        if (c.captured)
            EXPECT_EQ(Panel(VIEW_3D).mapFromGlobal(QPoint(cursor.x, cursor.y)),
                      QPoint(WIDTH / 2, HEIGHT / 2));
        Frame(VIEW_3D);
        Release(c.button);
    }

    MoveTo(VIEW_XY, Vector(0, 0, 0));
    EXPECT_FALSE(Press(2));
    ASSERT_EQ(window.contextMenus.size(), 1u);
    EXPECT_EQ(window.contextMenus[0], &View(VIEW_XY));
}

TEST_F(SelectToolTest, In3DTheMotionGoesToTheGizmoWhileTheBoxShowsAndToTheCameraWhileItIsHidden)
{
    QTE_Camera& camera = View(VIEW_3D).m_Camera;
    for (bool boxShown : {true, false})
    {
        if (boxShown)
            box.Show();
        else
            box.Hide();
        MoveFromCentre(VIEW_3D, 0, 0);
        Press(1);
        const Vector position = camera.m_vPosition;
        const Vector angles = camera.m_vAngles;
        MoveFromCentre(VIEW_3D, 40, 0);
        Frame(VIEW_3D);
        EXPECT_EQ(camera.m_vPosition == position && camera.m_vAngles == angles, boxShown) << boxShown;
        Release(1);
    }
}

TEST_F(SelectToolTest, In3DAClickOnNothingHidesTheBoxAndLooksAround)
{
    Click(VIEW_XY, Edge(left));
    // The 3D camera looks away from the map.
    View(VIEW_3D).m_Camera.SetPosition(Vector(0, 0, 5000));
    View(VIEW_3D).m_Camera.SetAngles(Vector(180, 0, 0));
    MoveFromCentre(VIEW_3D, 10, 10);
    Press(0);
    Frame(VIEW_3D);
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(document.m_Selection.count, 0u);
    EXPECT_TRUE(View(VIEW_3D).m_bCursorCaptured);
    Release(0);
    EXPECT_FALSE(View(VIEW_3D).m_bCursorCaptured);
}

TEST_F(SelectToolTest, WithTheFaceWindowOpenALeftClickTakesTheFaceAndARightClickCopiesOntoAnother)
{
    FaceWindowShown faceWindow;
    Click(VIEW_XY, Inside(right), 2);
    EXPECT_TRUE(FacesScaled(right, 2).empty()) << "no current face yet";

    Click(VIEW_XY, Inside(left));
    ASSERT_EQ(document.m_Selection.count, 1u);
    auto* face = static_cast<QTE_MapFace*>(document.m_Selection[0]);
    EXPECT_TRUE(OwnsFace(left, face));
    EXPECT_TRUE(face->m_bSelected);
    EXPECT_FALSE(left->m_bSelected);
    EXPECT_EQ(std::fabs(face->m_Plane.normal.z), 1.0f) << "the face seen from above";
    EXPECT_EQ(document.SeamlessCopySource(), face);
    EXPECT_EQ(faceWindow.loaded, std::vector<QTE_MapFace*>{face});
    EXPECT_FALSE(box.IsVisible());

    // The faces seen from above are parallel: the alignment is copied as it stands.
    face->m_TexInfo.uAxis = Vector(1, 0, 0);
    face->m_TexInfo.vAxis = Vector(0, -1, 0);
    face->m_TexInfo.uShift = 5;
    face->m_TexInfo.uScale = 2;
    Click(VIEW_XY, Inside(right), 2);
    const std::vector<QTE_MapFace*> copied = FacesScaled(right, 2);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(std::fabs(copied[0]->m_Plane.normal.z), 1.0f);
    EXPECT_NEAR(copied[0]->m_TexInfo.uShift, 5.0f, 1e-4f);
    EXPECT_EQ(copied[0]->m_pTexture, face->m_pTexture);
    EXPECT_TRUE(window.contextMenus.empty());
    EXPECT_EQ(document.m_Selection.count, 1u);
}

TEST_F(SelectToolTest, WithTheEntityPropertiesWindowOpenAPlainBrushClickChangesNothing)
{
    Click(VIEW_XY, Edge(left));
    const size_t records = UndoCount();
    PropertiesWindowShown properties;

    Click(VIEW_XY, Edge(right));
    EXPECT_TRUE(Only(left));
    EXPECT_FALSE(right->m_bSelected);
    EXPECT_EQ(UndoCount(), records);
}

// The outline of a brush left unselected stays whole in the XY view frame after frame while the box
// and its handles show over the selected one and the cursor hovers the view: the views' kept pictures
// of the level's lines take over from the second frame.
TEST_F(SelectToolTest, UnselectedOutlinesStayWholeWhileTheBoxAndItsHandlesShow)
{
    // As the program does at start-up: the batches and the pictures use the calls past GL 1.1.
    Panel(VIEW_XY).makeCurrent();
    qe_gl_load_entry_points();
    EditorOptions.GridOptions.m_bShowIn2D = true;
    Click(VIEW_XY, Edge(left));
    ASSERT_TRUE(Only(left));
    ASSERT_TRUE(box.IsVisible());
    // The right brush's top edge, its corner points left out.
    const QPoint from = Pixel(VIEW_XY, right->m_Bounds.mins) + QPoint(3, 0);
    const QPoint to =
        Pixel(VIEW_XY, Vector(right->m_Bounds.maxs.x, right->m_Bounds.mins.y, 0)) - QPoint(3, 0);
    MoveTo(VIEW_XY, Vector(0, 100, 0));
    for (int frame = 0; frame < 4; ++frame)
    {
        window.RequestRedraw();
        window.HeartBeatTimer();
        const QImage image = Panel(VIEW_XY).grab().toImage();
        for (int x = from.x(); x <= to.x(); ++x)
            EXPECT_EQ(image.pixel(x, from.y()), image.pixel(from)) << "frame " << frame << ", x " << x;
        EXPECT_NE(image.pixel(from) & 0xFFFFFFu, 0u) << "frame " << frame;
    }
    QTE_SetDefaultOptions();
}
