/*
 * Renders a small document into a 64-pixel offscreen GL context and checks what a pixel pick
 * answers. The fixture sets up a one-unit-per-pixel top view, a white texture for the brush faces
 * and a document holding two brushes, an entity's brush, a point entity and a handle. PickAt
 * queues a pick for viewport A and runs it at once, so each test reads the callback's answer
 * directly. Further tests cover the viewport a pick waits for, the properties window and tool
 * filters, custom colour picks, gizmo parts, and one full frame saved as a PNG and measured by
 * pixel coverage.
 */
#include "engine/GLEntryPoints.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/DocumentTool.h"
#include "document/DocumentViewport.h"
#include "document/DrawingUtilities.h"
#include "document/EditorHandles.h"
#include "document/EditorWindowServices.h"
#include "document/Entity.h"
#include "document/EntityEditorServices.h"
#include "tests/document/BrushFixture.h"
#include "tests/document/EntityFixture.h"
#include "tests/document/FaceFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TopViewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Window width and height in pixels, and the view's extent in world units, so one unit covers one
// pixel.
constexpr int PICK_VIEW_SIZE = 64;

// A gizmo handle picked on its box.
struct SolidHandle : QTE_GenericGizmoHandle
{
    SolidHandle(const Vector& mins, const Vector& maxs) { m_Bounds = {3, mins, maxs}; }
    void DrawShape() override { DrawSolidBox(m_Bounds.mins, m_Bounds.maxs); }
};

// Three parts side by side along x, 8 units wide, 8 apart.
struct ThreeParts : QTE_SelectableObject
{
    int PartCount() override { return 3; }
    // Part i covers x from 4 + 16i to 12 + 16i: part 0 spans 4 to 12, part 1 spans 20 to 28 and
    // part 2 spans 36 to 44, all with y from 4 to 12.
    void DrawPart(int i) override { DrawSolidBox(Vector(4 + 16 * i, 4, 0), Vector(12 + 16 * i, 12, 0)); }
};

struct PickyTool : QTE_DocumentTool
{
    int refused = 0;
    // Any kind other than refused is accepted, so setting refused to 0 lets brushes through again.
    bool CanPick(int kind) override { return kind != refused; }
};

struct ToolWindow : ViewportWindow
{
    QTE_DocumentTool* tool = nullptr;
    QTE_DocumentTool* ActiveTool() const override { return tool; }
};

struct PropertiesWindow : QTE_EntityEditorServices
{
    // Installed as the entity editor services while it lives and removed on destruction, so it
    // reports the properties window as open only inside one test.
    PropertiesWindow() { QTE_SetEntityEditorServices(this); }
    ~PropertiesWindow() override { QTE_SetEntityEditorServices(nullptr); }
    bool PropertiesWindowVisible() const override { return true; }
};

// World point (x, y) as a window point with the origin at the top left.
int WindowY(int worldY)
{
    // GL rows count up from the bottom and window rows count down from the top: world y 6 gives
    // window y 57, and world y 63 gives 0.
    return PICK_VIEW_SIZE - 1 - worldY;
}

// Two brushes, a brush entity's brush, a point entity and a handle under a brush, seen from above.
class Picking : public EntityDocumentFixture, public testing::Test
{
protected:
    Picking()
    {
        // A 1-by-1 opaque white texture, so textured faces cover their pixels fully with a colour
        // that differs from the grey background.
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        const uint8_t opaqueWhite[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, opaqueWhite);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        white.image.texture = whiteTexture;

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Maps x and y from 0 to 64 onto the window; the depth range of ±1000 takes in the handle
        // at z -100 and at z 100.
        glOrtho(0, PICK_VIEW_SIZE, 0, PICK_VIEW_SIZE, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        // The base view services: the brushes are picked on their faces.
        QTE_SetViewServices(nullptr);
        document->m_pWindow = &window;
        brushA = Add(Vector(4, 4, 0), Vector(28, 28, 16));
        brushB = Add(Vector(36, 4, 0), Vector(60, 28, 16));
        memberBrush = Add(Vector(4, 36, 0), Vector(14, 60, 16));
        brushEntity = new QTE_Entity;
        brushEntity->SetClass(FindClass("func_wall"), QTE_Entity::AddedKeys::EMPTY);
        document->AddEntity(brushEntity);
        // The brush goes into the document first and is then added to the entity; the link back to
        // the entity is set by hand.
        brushEntity->AddObject(memberBrush);
        memberBrush->m_pParentGroup = brushEntity;
        entity = AddPointEntity("no_such_class", Vector(32, 48, 0));
        // The handle sits at x and y 12 to 20, inside brush A's 4 to 28, but far below it in z.
        handle = new SolidHandle(Vector(12, 12, -100), Vector(20, 20, -90));
        document->AddObject(handle);
        document->m_pCurrentViewport = &viewA;
    }
    ~Picking() override
    {
        // Members such as the GL context and the window are destroyed before the base fixture that
        // holds the document, so the document is dropped here while they still exist, and the
        // texture is deleted after it.
        document.reset();
        glDeleteTextures(1, &whiteTexture);
    }

    QTE_BrushObject* Add(const Vector& mins, const Vector& maxs)
    {
        // The brush is released from its unique pointer and handed to the document.
        QTE_BrushObject* brush = BoxBrush(&white.texture, mins, maxs).release();
        document->AddObject(brush);
        return brush;
    }

    // Queues a pick at the world point for viewport A, runs A's pending pick and answers what the
    // callback received; calls counts the callbacks.
    QTE_SelectableObject* PickAt(int worldX, int worldY)
    {
        QTE_SelectableObject* result = nullptr;
        document->QueuePick(&viewA, worldX, WindowY(worldY),
                            [&](QTE_SelectableObject* object, int second)
                            {
                                // Every object pick reports 1 as the second argument.
                                EXPECT_EQ(second, 1);
                                result = object;
                                ++calls;
                            });
        document->RunPendingPick(&viewA);
        return result;
    }

    // Declared first, so the GL context is the last member destroyed.
    GLTestContext gl{PICK_VIEW_SIZE, PICK_VIEW_SIZE};
    GLuint whiteTexture = 0;
    SizedTexture white{"white", 1, 1, 0};
    ToolWindow window;
    // Top views over x and y from 0 to 64.
    TopViewport viewA{PICK_VIEW_SIZE, PICK_VIEW_SIZE, 0, PICK_VIEW_SIZE};
    // Covers the same area as A; it differs only as a separate viewport a pick can be matched
    // against.
    TopViewport viewB{PICK_VIEW_SIZE, PICK_VIEW_SIZE, 0, PICK_VIEW_SIZE};
    QTE_BrushObject* brushA = nullptr;
    QTE_BrushObject* brushB = nullptr;
    QTE_BrushObject* memberBrush = nullptr;
    QTE_Entity* brushEntity = nullptr;
    QTE_Entity* entity = nullptr;
    SolidHandle* handle = nullptr;
    int calls = 0;
};
} // namespace

TEST_F(Picking, EachObjectIsPickedByItsPixel)
{
    EXPECT_EQ(PickAt(6, 6), brushA);
    EXPECT_EQ(PickAt(48, 16), brushB);
    EXPECT_EQ(PickAt(32, 48), entity);
    EXPECT_EQ(PickAt(8, 50), memberBrush);
    EXPECT_EQ(PickAt(16, 16), handle) << "the handle lies below brush A";
    EXPECT_EQ(calls, 5);
    // A finished pick leaves the helper idle with no viewport.
    EXPECT_EQ(document->m_Picking.m_iState, QTE_SelectionHelper::STATE_IDLE);
    EXPECT_EQ(document->m_Picking.m_pViewport, nullptr);
}

TEST_F(Picking, HandleWinsOverABrushWhateverTheDepth)
{
    for (float z : {-100.0f, 100.0f})
    {
        handle->m_Bounds = {3, Vector(12, 12, z), Vector(20, 20, z + 10)};
        // Whether the handle lies below or above brush A, the handle is picked.
        EXPECT_EQ(PickAt(16, 16), handle) << z;
    }
}

TEST_F(Picking, EmptySpacePicksNothing)
{
    // (62, 2) lies right of brush B, which ends at x 60, and below every brush, which start at y
    // 4.
    EXPECT_EQ(PickAt(62, 2), nullptr);
    // The callback is still called, with null, on a miss.
    EXPECT_EQ(calls, 1) << "the callback hears of the miss";
}

TEST_F(Picking, TheTopWindowRowIsReadable)
{
    // Window row 0 is the top row: the point entity's box reaches it.
    document->QueuePick(&viewA, 32, 0, [&](QTE_SelectableObject* object, int) { EXPECT_EQ(object, entity); });
    document->RunPendingPick(&viewA);
}

TEST_F(Picking, APickQueuedForOneViewportWaitsForItsFrame)
{
    document->QueuePick(&viewA, 6, WindowY(6), [&](QTE_SelectableObject*, int) { ++calls; });
    // The frame is cleared to blue first, to show that running B's pending pick draws nothing.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    document->RunPendingPick(&viewB);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(gl.pixel(6, 6), (Rgba{0, 0, 255, 255})) << "B's frame keeps its background";
    // The pick is still pending, waiting for viewport A.
    EXPECT_EQ(document->m_Picking.m_iState, QTE_SelectionHelper::STATE_OBJECT_PICK);

    document->RunPendingPick(&viewA);
    EXPECT_EQ(calls, 1);
}

TEST_F(Picking, WithThePropertiesWindowOpenOnlyEntityBrushesAnswer)
{
    PropertiesWindow properties;
    // Brush A is a plain brush, so while the properties window is open its pick gives no callback
    // at all.
    PickAt(6, 6);
    EXPECT_EQ(calls, 0) << "a plain brush does not call the tool back";
    EXPECT_EQ(PickAt(8, 50), memberBrush);
    EXPECT_EQ(PickAt(32, 48), entity);
    EXPECT_EQ(calls, 2);
}

TEST_F(Picking, APickedBrushIsSelectedWhenTheToolAcceptsIt)
{
    PickyTool tool;
    window.tool = &tool;
    tool.refused = SO_BRUSH;
    PickAt(6, 6);
    // With brushes refused, the picked brush is not selected and the gizmo stays hidden.
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());

    tool.refused = 0;
    PickAt(6, 6);
    EXPECT_TRUE(document->m_pBoxGizmo->IsVisible()) << "the brush's selection shows the box";
}

TEST_F(Picking, ACustomPickPassesTheColourValueAndMayQueueAnother)
{
    std::vector<uint32_t> values;
    auto draw = []
    {
        // The bytes read back as 0x011234: red in the lowest byte, then green, then blue.
        glColor3ub(0x34, 0x12, 0x01);
        DrawSolidBox(Vector(0, 0, 0), Vector(8, 8, 0));
    };
    std::function<void(uint32_t)> again = [&](uint32_t value)
    {
        values.push_back(value);
        // Only the first callback queues a second pick, at (40, 40), outside the 0 to 8 box, so
        // that pick reads 0 and the chain stops.
        if (values.size() == 1)
            document->m_Picking.RequestPick(40, WindowY(40), draw, again);
    };
    document->QueueCustomPick(&viewA, 4, WindowY(4), draw, again);
    document->RunPendingPick(&viewA);
    // The pick requested from inside the callback is left pending for the next frame.
    EXPECT_EQ(document->m_Picking.m_iState, QTE_SelectionHelper::STATE_CUSTOM_PICK) << "requested again";
    document->RunPendingPick(&viewA);
    EXPECT_EQ(values, (std::vector<uint32_t>{0x011234, 0}));
    EXPECT_EQ(document->m_Picking.m_iState, QTE_SelectionHelper::STATE_IDLE);
}

TEST_F(Picking, GizmoPartsAreToldApart)
{
    ThreeParts parts;
    struct Case
    {
        int worldX;
        int part;
    };
    for (Case c : {Case{8, 0}, Case{40, 2}, Case{30, -1}})
    {
        glClearColor(0, 0, 0, 1);
        // Each case starts from a cleared colour and depth buffer, so no part drawn in an earlier
        // case is read.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        document->m_Picking.m_iPickX = c.worldX;
        // World y 8 lies within the parts' y range of 4 to 12; x 30 falls between part 1, which
        // ends at 28, and part 2, which starts at 36, so that case reads -1.
        document->m_Picking.m_iPickY = WindowY(8);
        EXPECT_EQ(document->m_Picking.PickGizmoHandle(&parts), c.part) << c.worldX;
    }
}

namespace
{
// Share of the rectangle's pixels (GL coordinates, ends excluded) that differ from the background.
double Coverage(const std::vector<Rgba>& pixels, Rgba background, int x0, int y0, int x1, int y1)
{
    // Pixels are stored row by row from the bottom row up, in GL order.
    int covered = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total)
            covered += pixels[y * PICK_VIEW_SIZE + x] != background;
    return static_cast<double>(covered) / total;
}

std::vector<uint8_t> TopRowFirst(const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes;
    // Walks the rows from the top down and keeps only red, green and blue, matching the 3 channels
    // given to the encoder.
    for (int y = PICK_VIEW_SIZE - 1; y >= 0; --y)
        for (int x = 0; x < PICK_VIEW_SIZE; ++x)
        {
            const Rgba& p = pixels[y * PICK_VIEW_SIZE + x];
            bytes.insert(bytes.end(), {p.r, p.g, p.b});
        }
    return bytes;
}
} // namespace

TEST_F(Picking, OneFrameInTheTexturedAndWireframeTypes)
{
    // 0.2 of 255 is 51, the clear colour set below.
    const Rgba grey = {51, 51, 51, 255};
    struct Case
    {
        int renderType;
        const char* file;
        double brushInsideAtLeast, brushInsideAtMost;
    };
    for (Case c : {Case{QTE_DocumentViewport::RENDER_TEXTURED, "textured.png", 0.99, 1.0},
                   Case{QTE_DocumentViewport::RENDER_WIREFRAME, "wireframe.png", 0.0, 0.3}})
    {
        SCOPED_TRACE(c.file);
        viewA.renderType = c.renderType;
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        document->RenderViewport(&viewA);
        const std::vector<Rgba> pixels = gl.pixels();

        dir.write(c.file,
                  EncodePicture(PictureFormat::Png, PICK_VIEW_SIZE, PICK_VIEW_SIZE, 3, TopRowFirst(pixels)));
        // Bytes 1 to 3 of a PNG signature spell "PNG".
        EXPECT_EQ(dir.read(c.file).substr(1, 3), "PNG");

        // Brush B's inside, off its edges.
        double inside = Coverage(pixels, grey, 38, 6, 58, 26);
        EXPECT_GE(inside, c.brushInsideAtLeast);
        EXPECT_LE(inside, c.brushInsideAtMost);
        // Its lower edge is drawn in both types: a full row of the three around it.
        EXPECT_GE(Coverage(pixels, grey, 38, 3, 58, 6), 0.33);
        // The point entity's lower edge.
        EXPECT_GE(Coverage(pixels, grey, 18, 31, 46, 34), 0.33);
        // Nothing between the brushes on the left.
        EXPECT_EQ(Coverage(pixels, grey, 0, 31, 2, 34), 0.0);
    }
}
