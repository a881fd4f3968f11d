// The terrain tool in the document window's views, with the terrain editor window's state scripted:
// sub-tools driven by held buttons in real frames, the point under the cursor in 2D and 3D, new terrain
// from the box, picks, Esc and the projected picture.
#include "tools/ToolTerrain.h"

#include "core/ConsoleOutput.h"
#include "core/DevTextures.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/ToolKeys.h"
#include "tests/tools/ToolWindow.h"
#include "views/DocumentWindowHost.h"

#include <QImage>
#include <cmath>

namespace
{
// The terrain editor window as the tool sees it: shown or not, its face, radius and power.
struct ScriptedTerrainWindow : QTE_EditorWindowServices
{
    // Keeps the tool so that the sub-tool id it reports always follows whatever the tool has
    // selected, with no copy to keep in step.
    explicit ScriptedTerrainWindow(QTE_ToolTerrain& terrainTool) : tool(terrainTool)
    {
        // Every terrain-window query the tool makes lands here from now on; the last one
        // constructed is the one installed, and any destructor sets the services back to null.
        QTE_SetEditorWindowServices(this);
    }
    ~ScriptedTerrainWindow() override { QTE_SetEditorWindowServices(nullptr); }
    bool TerrainEditorVisible() const override { return visible; }
    QTE_TerrainFace* TerrainEditedFace() const override { return face; }
    void ClearTerrainEditedFace() override { face = nullptr; }
    // Clears the old face's selected flag before switching, so this window flags at most one face;
    // passing null only unflags the old one.
    void SetTerrainEditedFace(QTE_TerrainFace* edited) override
    {
        if (face)
            face->m_bSelected = false;
        face = edited;
        if (face)
            face->m_bSelected = true;
    }
    // Reports 0 while no sub-tool is active, which is what Select_Tool(1) leaves, as the death
    // test shows.
    int TerrainSubToolId() const override { return tool.ActiveSubTool() ? tool.ActiveSubTool()->GetID() : 0; }
    int TerrainRadius() const override { return radius; }
    int TerrainPower() const override { return power; }
    void ShowTerrainEditor() override { visible = true; }
    void CloseTerrainEditor() override
    {
        visible = false;
        // Closing goes through SetTerrainEditedFace so the edited face also loses its selected
        // flag, which the Esc test checks after OnDeactivate.
        SetTerrainEditedFace(nullptr);
    }

    QTE_ToolTerrain& tool;
    bool visible = false;
    QTE_TerrainFace* face = nullptr;
    int radius = 8;
    int power = 32;
};

[[noreturn]] void SelectUnknownSubTool(QTE_ToolTerrain& tool, int id)
{
    // The fatal message is held for the exit handler, which shows it.
    atexit([] { fprintf(stderr, "%s\n", QTE_GetFatalMessage()); });
    tool.Select_Tool(id);
    // Reached only if Select_Tool returns; abort ends the child by a signal, not a normal exit, so
    // the ExitedWithCode check fails.
    abort();
}

// The select tool's button as the main window runs it.
struct SelectButtonHost : QTE_DocumentWindowHost
{
    SelectButtonHost() { QTE_SetDocumentWindowHost(this); }
    ~SelectButtonHost() override { QTE_SetDocumentWindowHost(nullptr); }
    // Counts the clicks so the Esc test can check the tool went through the button exactly once.
    void SelectToolButtonClick(TQteDocumentWindow&) override { ++clicks; }
    int clicks = 0;
};

// Each test starts with one 16 × 16 terrain brush built from the box, its top face set as the
// window's edited face and the window hidden.
class TerrainToolTest : public ToolWindowTest
{
protected:
    TerrainToolTest()
    {
        tool = &terrainTool;
        window.m_pActiveTool = &terrainTool;
        terrainTool.OnActivate();
        // A terrain of 16 × 16 cells of 32 units over (-256, -256)..(256, 256), its top at z = 64.
        terrainWindow.resolution = 16;
        box.m_vMins = Vector(-256, -256, 0);
        box.m_vMaxs = Vector(256, 256, 64);
        box.Show();
        // Building the terrain leaves the box hidden, as the Enter test checks first.
        terrainTool.CreateTerrainBrush(&document);
        // The brush just made is the last one in the list.
        terrain =
            static_cast<QTE_TerrainBrush*>(document.m_TerrainBrushes[document.m_TerrainBrushes.count - 1]);
        top = terrain->m_pFaces[0];
        // Set directly rather than through SetTerrainEditedFace, so the face is not flagged
        // selected.
        terrainWindow.face = top;
    }

    // The grid vertex at column i, row j: (32 i - 256, 256 - 32 j).
    Vector& Vertex(int i, int j) { return top->m_GridVertices[j * 17 + i]; }
    // Same 17-per-row layout as the grid vertices, one lock colour per vertex.
    Vector& Lock(int i, int j) { return top->m_LockColors[j * 17 + i]; }
    // The button held over the XY view's point for one frame of that view, then let go.
    void HoldOver(const Vector& world, int button)
    {
        MoveTo(VIEW_XY, world);
        Press(button);
        // Exactly one frame, so a sub-tool acting per frame acts once.
        Frame(VIEW_XY);
        Release(button);
    }

    struct ScriptedWindowWithResolution : ScriptedTerrainWindow
    {
        using ScriptedTerrainWindow::ScriptedTerrainWindow;
        int TerrainResolution() const override { return resolution; }
        // The constructor raises this to 16 before the terrain is built.
        int resolution = 8;
    };

    // Declared before terrainWindow, so the window's reference binds to a constructed tool, and
    // the window, destroyed first, clears the services before the tool goes.
    AnsweringTool<QTE_ToolTerrain> terrainTool{&answer};
    ScriptedWindowWithResolution terrainWindow{terrainTool};
    QTE_TerrainBrush* terrain = nullptr;
    QTE_TerrainFace* top = nullptr;
};
} // namespace

// Only ids 1 to 3 are accepted; 1 leaves no active sub-tool.
TEST(TerrainToolDeathTest, SubToolsOutsideTheListEndTheProcess)
{
    QTE_ToolTerrain terrainTool;
    EXPECT_EXIT(SelectUnknownSubTool(terrainTool, 4), testing::ExitedWithCode(154),
                "QTE_ToolTerrain::Select_Tool\\(\\): неизвестный ID 4");
    terrainTool.Select_Tool(3);
    EXPECT_EQ(terrainTool.ActiveSubTool()->GetID(), 3);
    terrainTool.Select_Tool(2);
    EXPECT_EQ(terrainTool.ActiveSubTool()->GetID(), 2);
    terrainTool.Select_Tool(1);
    EXPECT_EQ(terrainTool.ActiveSubTool(), nullptr);
}

TEST_F(TerrainToolTest, AHeldButtonRaisesOrLowersTheFreeVerticesAroundTheCursorEveryFrame)
{
    // 16 cells give 17 × 17 grid vertices.
    ASSERT_EQ(top->m_GridVertices.count, 17u * 17u);
    terrainTool.Select_Tool(QTE_RaiseLowerSubTool::ID);
    const Vector point(0, 0, 0);
    MoveTo(VIEW_XY, point);
    EXPECT_FALSE(Press(0)) << "the press goes to the sub-tool";
    // Stays busy while the button is held, so every frame applies the sub-tool again.
    EXPECT_TRUE(terrainTool.IsBusy());
    Frame(VIEW_XY);
    // Radius 8 reaches 64 units; power 32 is a factor 1.
    EXPECT_FLOAT_EQ(Vertex(8, 8).z, 66.0f);
    // At 32 units the raise is 2 × (1 − 32² / 64²) = 2 × 0.75 = 1.5, so 64 becomes 65.5; at 64
    // units it is 0, as the next check shows.
    EXPECT_FLOAT_EQ(Vertex(9, 8).z, 65.5f);
    EXPECT_FLOAT_EQ(Vertex(8, 7).z, 65.5f);
    EXPECT_FLOAT_EQ(Vertex(10, 8).z, 64.0f);
    Frame(VIEW_XY);
    // A second frame with the button still held adds another 2 at the centre.
    EXPECT_FLOAT_EQ(Vertex(8, 8).z, 68.0f) << "once per frame";
    EXPECT_FALSE(Release(0));
    EXPECT_FALSE(terrainTool.IsBusy());
    Frame(VIEW_XY);
    EXPECT_FLOAT_EQ(Vertex(8, 8).z, 68.0f) << "released";

    HoldOver(point, 2);
    // After two raises the centre is at 68; one lowering frame takes 2 off, and the vertex 32
    // units away goes from 67 to 65.5.
    EXPECT_FLOAT_EQ(Vertex(8, 8).z, 66.0f) << "the right button lowers";
    EXPECT_FLOAT_EQ(Vertex(9, 8).z, 65.5f);
    // Only heights change; x and y stay on the grid.
    EXPECT_EQ(Vertex(8, 8).x, 0.0f);
}

TEST_F(TerrainToolTest, ALockedVertexStaysShowsItsMarkAndMovesAgainOnceFreed)
{
    terrainTool.Select_Tool(QTE_VertexLockSubTool::ID);
    // With the lock sub-tool the right button locks the vertices within reach of the point.
    HoldOver(Vector(0, 0, 0), 2);
    EXPECT_EQ(Lock(8, 8), TerrainLockedColor());
    EXPECT_EQ(Lock(9, 8), TerrainLockedColor());
    EXPECT_EQ(Lock(10, 8), TerrainFreeColor()) << "64 units away";
    // The mark: a red point on the vertex in the top view.
    const QImage image = Frame(VIEW_XY);
    // Sampled a couple of pixels off the vertex's own pixel, inside the mark.
    const QRgb mark = image.pixel(Pixel(VIEW_XY, Vector(0, 0, 0)) + QPoint(2, 2));
    EXPECT_TRUE(qRed(mark) > 200 && qGreen(mark) < 60 && qBlue(mark) < 60) << std::hex << mark;

    terrainTool.Select_Tool(QTE_RaiseLowerSubTool::ID);
    HoldOver(Vector(0, 0, 0), 0);
    EXPECT_FLOAT_EQ(Vertex(8, 8).z, 64.0f);
    // The vertex 32 units away was locked by the same stroke, so it also stays at 64.
    EXPECT_FLOAT_EQ(Vertex(7, 8).z, 64.0f);

    terrainTool.Select_Tool(QTE_VertexLockSubTool::ID);
    // The left button frees what the right button locked.
    HoldOver(Vector(0, 0, 0), 0);
    EXPECT_EQ(Lock(8, 8), TerrainFreeColor());
    terrainTool.Select_Tool(QTE_RaiseLowerSubTool::ID);
    HoldOver(Vector(0, 0, 0), 0);
    EXPECT_FLOAT_EQ(Vertex(8, 8).z, 66.0f);
}

TEST_F(TerrainToolTest, In3DTheVerticesAroundWhereTheCursorRayMeetsTheTopFaceMove)
{
    terrainTool.Select_Tool(QTE_RaiseLowerSubTool::ID);
    View(VIEW_3D).m_Camera.SetPosition(Vector(0, 0, 400));
    View(VIEW_3D).m_Camera.SetAngles(Vector(0, 0, 0));
    // Off centre so the cursor ray is slanted, which makes the plane at z = 64 and its mirror at z
    // = −64 give different hit points.
    MoveFromCentre(VIEW_3D, 60, 0);
    // The frame stores the cursor ray in the document, which is read next.
    Frame(VIEW_3D);
    const Vector origin = document.m_vCursorRayOrigin;
    const Vector direction = document.m_vCursorRayDirection;
    // One application around where the ray meets the plane at that height.
    auto raisedAround = [&](float z, uint32_t i)
    {
        // The point where the ray reaches height z, found by solving origin.z + t × direction.z =
        // z for t.
        const Vector hit = origin + direction * ((z - origin.z) / direction.z);
        const Vector& v = top->m_GridVertices[i];
        const float d2 = (v.x - hit.x) * (v.x - hit.x) + (v.y - hit.y) * (v.y - hit.y);
        // The same falloff as in the 2D test: 4096 is 64², so the raise is 2 at the hit and 0 from
        // 64 units on.
        return 64.0f + 2.0f * std::max(0.0f, 1.0f - d2 / 4096.0f);
    };
    float apart = 0;
    for (uint32_t i = 0; i < top->m_GridVertices.count; ++i)
        apart = std::max(apart, std::fabs(raisedAround(64, i) - raisedAround(-64, i)));
    ASSERT_GT(apart, 0.5f) << "the top face and its mirror give different heights";

    Press(0);
    Frame(VIEW_3D);
    Release(0);
    for (uint32_t i = 0; i < top->m_GridVertices.count; ++i)
        ASSERT_NEAR(top->m_GridVertices[i].z, raisedAround(64, i), 1e-3f) << i;
    // The projector follows the point on the face.
    EXPECT_NEAR(terrainTool.Projector().m_vPosition.z, 64.0f, 0.01f);
}

TEST_F(TerrainToolTest, EnterFillsTheBoxWithTerrainOfTheCurrentTextureAndAnEmptyBoxMakesNone)
{
    MoveTo(VIEW_XY, Vector(-300, 200, 0));
    // The fixture's terrain fills the box it was built from.
    EXPECT_TRUE(terrain->m_Bounds.mins == Vector(-256, -256, 0) &&
                terrain->m_Bounds.maxs == Vector(256, 256, 64));
    for (QTE_TerrainFace* face : terrain->m_pFaces)
        EXPECT_EQ(face->m_pTexture, document.m_pCurrentTexture);
    // Hidden by the fixture's CreateTerrainBrush, so the first Enter must show nothing new.
    EXPECT_FALSE(box.IsVisible());

    struct Case
    {
        Vector mins;
        Vector maxs;
        uint32_t added;
        size_t messages;
    };
    const uint32_t before = document.m_TerrainBrushes.count;
    const Case cases[] = {
        {Vector(0, 0, 0), Vector(128, 128, 0), 0, 1},      // flat, as after a click
        {Vector(64, 64, 64), Vector(-64, -64, -64), 0, 1}, // inverted, as a fit to no selection
        {Vector(300, 0, 0), Vector(400, 64, 32), 1, 0},
    };
    for (const Case& c : cases)
    {
        // Cleared per case so each case counts only its own message box.
        prompts.boxes.clear();
        box.m_vMins = c.mins;
        box.m_vMaxs = c.maxs;
        // Shown again for each case, since a fill hides the box.
        box.Show();
        EXPECT_TRUE(Key(KEY_ENTER));
        EXPECT_EQ(document.m_TerrainBrushes.count, before + c.added) << c.maxs.x;
        ASSERT_EQ(prompts.boxes.size(), c.messages);
        if (c.messages)
            EXPECT_EQ(prompts.boxes[0].text, "Область пуста!");
    }
    // The last case's fill left the box hidden.
    EXPECT_FALSE(box.IsVisible());
    // With the box hidden, Enter is still taken but fills nothing, so the count stays at one added
    // brush.
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(document.m_TerrainBrushes.count, before + 1) << "a hidden box was filled already";
}

TEST_F(TerrainToolTest, AClickOnTerrainSelectsItWithTheWindowHiddenAndEditsItsFaceWithTheWindowShown)
{
    terrainWindow.visible = false;
    terrainWindow.face = nullptr;
    const size_t records = UndoCount();
    // The point lies over the terrain; selecting it adds no undo record and shows the box fitted
    // to it.
    Click(VIEW_XY, Vector(100, 100, 0));
    EXPECT_TRUE(terrain->m_bSelected);
    ASSERT_EQ(document.m_Selection.count, 1u);
    EXPECT_EQ(document.m_Selection[0], terrain);
    EXPECT_EQ(UndoCount(), records);
    EXPECT_TRUE(box.IsVisible());

    // The window shows as the tool is chosen again, which hides the box.
    box.Hide();
    terrainWindow.visible = true;
    // With the window shown, the same click makes the top face the edited one, flags it through
    // SetTerrainEditedFace and puts it in the selection instead of the brush.
    Click(VIEW_XY, Vector(100, 100, 0));
    EXPECT_EQ(terrainWindow.face, top);
    EXPECT_TRUE(top->m_bSelected);
    EXPECT_FALSE(terrain->m_bSelected);
    ASSERT_EQ(document.m_Selection.count, 1u);
    EXPECT_EQ(document.m_Selection[0], top);

    // A click off the terrain clears the edited face, its flag and the selection.
    Click(VIEW_XY, Vector(-300, 200, 0));
    EXPECT_EQ(terrainWindow.face, nullptr);
    EXPECT_FALSE(top->m_bSelected);
    EXPECT_EQ(document.m_Selection.count, 0u);
}

TEST_F(TerrainToolTest, EscChoosesTheSelectToolThroughTheButtonAndLeavingClosesTheWindow)
{
    SelectButtonHost host;
    MoveTo(VIEW_XY, Vector(-300, 200, 0));
    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_EQ(host.clicks, 1);
    // Keys the tool does not handle go back as not taken.
    EXPECT_FALSE(Key('Q'));
    // Deactivating closes the window, and CloseTerrainEditor unflags the face.
    terrainTool.OnDeactivate();
    EXPECT_FALSE(terrainWindow.visible);
    EXPECT_FALSE(top->m_bSelected);
}

TEST_F(TerrainToolTest, ThePictureCoversTheFaceWithinSixteenTimesTheRadiusOfThePoint)
{
    ImageLibraryScope library(true);
    ASSERT_TRUE(Panel(VIEW_XY).makeCurrent());
    qte_texture_s zone{};
    // The loaded image is published into a local record that is freed before the test ends.
    QTE_PublishTextureImage(&zone, QTE_LoadImage("textures/zone.png", nullptr, 0));
    ASSERT_NE(QTE_TextureImage(&zone), nullptr);
    // The global is restored after the frames, before any check can fail and leave it pointing at
    // the local record.
    qte_texture_s* const saved = g_TerrainToolAreaTexture;
    g_TerrainToolAreaTexture = &zone;
    terrainTool.OnActivate();
    // A radius of 4 puts the picture's rim within 16 × 4 = 64 units of the point; the loop
    // measures those 64 units in pixels, as the fixture's zoom is 1.
    terrainWindow.radius = 4;
    terrainTool.Select_Tool(QTE_RaiseLowerSubTool::ID);

    const Vector point(0, 0, 0);
    terrainWindow.visible = false;
    terrainWindow.face = nullptr;
    MoveTo(VIEW_XY, point);
    // With the window hidden and no face the frame shows no picture, giving the reference image.
    const QImage plain = Frame(VIEW_XY);
    terrainWindow.visible = true;
    terrainWindow.face = top;
    // Kept unselected as in the reference frame, so the picture is the only difference between the
    // two images.
    top->m_bSelected = false;
    Frame(VIEW_XY);
    const QImage projected = Frame(VIEW_XY);
    g_TerrainToolAreaTexture = saved;
    QTE_FreeImage(QTE_TextureImage(&zone));

    // The rim of the picture lies within 16 × 4 = 64 units of the point; nothing changes beyond.
    const QPoint centre = Pixel(VIEW_XY, point);
    int inside = 0, outside = 0;
    // Scans a 201 × 201 pixel square around the point and sorts each changed pixel by whether it
    // lies within the 64-pixel circle.
    for (int y = centre.y() - 100; y <= centre.y() + 100; ++y)
        for (int x = centre.x() - 100; x <= centre.x() + 100; ++x)
        {
            if (plain.pixel(x, y) == projected.pixel(x, y))
                continue;
            const int dx = x - centre.x(), dy = y - centre.y();
            (dx * dx + dy * dy <= 64 * 64 ? inside : outside) += 1;
        }
    // Requires a visible picture inside the circle and no change anywhere outside it.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}
