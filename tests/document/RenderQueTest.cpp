/*
 * Tests the document's render queue. Add files an object into a bucket by its whole-unit distance
 * from the current viewport's camera. Flush draws the queue farthest bucket first, using the
 * operation that the viewport's render type picks. When the node pool is full, Add draws the
 * object at once instead. RecordingObject turns each draw into one line of a shared log, so order
 * and operation are compared as a single list. CameraView supplies the frustum, camera and render
 * type, and the fixture installs it as the document's current viewport.
 */
#include "document/RenderQue.h"

#include "core/Frustum.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/SelectableObject.h"
#include "tests/document/QueuedObjects.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Writes "name:operation" into the shared log for every draw operation asked of it.
class RecordingObject : public QTE_SelectableObject
{
public:
    RecordingObject(Log& log, const char* name) : m_Log(log), m_Name(name) {}

    void DrawTextured() override { Record("textured"); }
    void DrawFlat() override { Record("flat"); }
    void DrawLighted() override { Record("lighted"); }
    void DrawWireframe() override { Record("wireframe"); }
    void DrawShape() override { Record("shape"); }

private:
    // The log is held by reference, so every object built on the fixture's log writes into one
    // list and the order across objects is kept.
    void Record(const char* operation) { m_Log.push_back(m_Name + ":" + operation); }

    Log& m_Log;
    std::string m_Name;
};

struct CameraView : QTE_DocumentViewport
{
    QTE_Frustum frustum;
    Vector camera;
    int renderType = RENDER_TEXTURED;

    QTE_Frustum& ViewFrustum() override { return frustum; }
    int RenderType() const override { return renderType; }
    Vector CameraPosition() const override { return camera; }
};

// The document's own queue, drawing in a view whose camera stands at (10, -20, 5).
class RenderQue : public testing::Test
{
protected:
    // The view is a member of the fixture, so the document's pointer to it stays valid for the
    // whole test.
    RenderQue()
    {
        view.camera = CAMERA;
        document.m_pCurrentViewport = &view;
    }

    QTE_RenderQue& Que() { return *document.m_pRenderQue; }
    // Queues the object at the offset from the camera.
    int AddAt(QTE_SelectableObject& object, const Vector& offset)
    {
        // Returns what Add returns: the bucket index, or -1 when the object could not be queued.
        return Que().Add(&object, CAMERA + offset);
    }

    const Vector CAMERA{10, -20, 5};
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    QTE_Document document;
    CameraView view;
    Log log;
};
} // namespace

TEST_F(RenderQue, BucketsAreWholeUnitsFromTheCameraUpToTheFarthest)
{
    struct Case
    {
        const char* name;
        Vector offset;
        int bucket;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Each bucket is the truncated length of the offset: (2, -3, 6) has length sqrt(4 + 9 + 36) =
    // 7, so bucket 7. Anything at or past 16383 units lands in bucket 16383, and so does anything
    // whose square overflows, is infinite or is NaN.
    const Case cases[] = {
        {"at the camera", {0, 0, 0}, 0},
        {"below one unit", {0.3f, -0.4f, 0.5f}, 0},
        {"10.2 truncates", {10.2f, 0, 0}, 10},
        {"10.9 truncates", {0, -10.9f, 0}, 10},
        {"three axes", {2, -3, 6}, 7},
        {"the last bucket of its own", {0, 0, 16382.5f}, 16382},
        {"16383 is the farthest", {16383, 0, 0}, 16383},
        {"100000 units away", {0, 100000, 0}, 16383},
        {"a square beyond float range", {FLT_MAX, 0, 0}, 16383},
        {"a coordinate of a damaged map", {-3e38f, 3e38f, 0}, 16383},
        {"infinite", {inf, 0, 0}, 16383},
        {"not a number", {NaN, 0, 0}, 16383},
        {"not a number on another axis", {0, 0, NaN}, 16383},
    };
    RecordingObject object(log, "o");
    for (const Case& c : cases)
    {
        EXPECT_EQ(AddAt(object, c.offset), c.bucket) << c.name;
        ASSERT_NE(Que().BucketHead(c.bucket), nullptr) << c.name;
        EXPECT_EQ(Que().BucketHead(c.bucket)->object, &object) << c.name;
        // Flushing after every case empties the queue, so each case finds its object at the head
        // of its own bucket and draws it exactly once.
        Que().Flush();
    }
    EXPECT_EQ(log.size(), std::size(cases)) << "each drawn once, by the flush";
}

TEST_F(RenderQue, FlushDrawsFarthestFirstAndEachBucketInAddOrder)
{
    RecordingObject nearA(log, "10.2"), nearB(log, "10.9"), huge(log, "100000"), broken(log, "NaN"),
        close(log, "3");
    // Buckets here: 10.2 and 10.9 both truncate to 10, the 100000 point and the NaN point both go
    // to 16383, and 3 stays 3. Within a bucket the add order decides, which gives the expected
    // log.
    AddAt(nearA, Vector(10.2f, 0, 0));
    AddAt(huge, Vector(0, 0, 100000));
    AddAt(close, Vector(0, 3, 0));
    AddAt(nearB, Vector(0, 10.9f, 0));
    AddAt(broken, Vector(NaN, NaN, NaN));
    EXPECT_TRUE(log.empty()) << "nothing is drawn while it is queued";

    Que().Flush();
    EXPECT_EQ(log, (Log{"100000:textured", "NaN:textured", "10.2:textured", "10.9:textured", "3:textured"}));

    log.clear();
    Que().Flush();
    EXPECT_TRUE(log.empty()) << "the first flush emptied the queue";
    EXPECT_TRUE(QueuedObjects(Que()).empty());
}

TEST_F(RenderQue, TheCurrentViewportsRenderTypeChoosesTheDrawOperation)
{
    struct Case
    {
        int renderType;
        const char* drawn; // null: nothing
    };
    const Case cases[] = {
        {QTE_DocumentViewport::RENDER_TEXTURED, "o:textured"},
        {QTE_DocumentViewport::RENDER_FLAT, "o:flat"},
        {QTE_DocumentViewport::RENDER_LIGHTED, "o:lighted"},
        {QTE_DocumentViewport::RENDER_LIGHTMAP_SCALE, "o:textured"},
        {QTE_DocumentViewport::RENDER_WIREFRAME, "o:wireframe"},
        {QTE_DocumentViewport::RENDER_EFFECTS, "o:textured"},
        {QTE_DocumentViewport::RENDER_COLLISION, "o:shape"},
        {0, nullptr},
        {8, nullptr},
    };
    RecordingObject object(log, "o");
    for (const Case& c : cases)
    {
        log.clear();
        view.renderType = c.renderType;
        // Lengths sqrt(14) ≈ 3.7 and 400 put the same object into buckets 3 and 400, so one flush
        // draws it twice.
        AddAt(object, Vector(1, 2, 3));
        AddAt(object, Vector(400, 0, 0));
        Que().Flush();
        EXPECT_EQ(log, (c.drawn ? Log{c.drawn, c.drawn} : Log{})) << c.renderType;
        // Types 0 and 8 match no operation: nothing is logged, yet the queue is still emptied.
        EXPECT_TRUE(QueuedObjects(Que()).empty()) << c.renderType;
    }
    // What a type without an operation removed does not come back.
    view.renderType = QTE_DocumentViewport::RENDER_TEXTURED;
    Que().Flush();
    EXPECT_EQ(log, Log{});
}

TEST_F(RenderQue, WithoutAViewportItMeasuresFromTheOriginAndDrawsTextured)
{
    document.m_pCurrentViewport = nullptr;
    RecordingObject object(log, "o");
    // With no viewport the camera is the origin, so (3, 4, 0) is 5 units away and lands in bucket
    // 5.
    EXPECT_EQ(Que().Add(&object, Vector(3, 4, 0)), 5);
    Que().Flush();
    EXPECT_EQ(log, Log{"o:textured"});
}

TEST_F(RenderQue, PastThePoolObjectsDrawAtOnceAndTheQueuedOnesStillDrawFarToNear)
{
    RecordingObject nearest(log, "near"), farthest(log, "far"), filler(log, "filler"), late(log, "late");
    AddAt(nearest, Vector(0, 0, 2));
    AddAt(farthest, Vector(0, 0, 900));
    // Fillers sit 100 to 149 units away, between the nearest at 2 and the farthest at 900, so the
    // first and last drawn stay known. Together with the two above, they use up all NODE_COUNT
    // nodes.
    for (int i = 2; i < QTE_RenderQue::NODE_COUNT; ++i)
        AddAt(filler, Vector(static_cast<float>(100 + i % 50), 0, 0));
    ASSERT_TRUE(log.empty());

    // The 131073rd object of the frame.
    view.renderType = QTE_DocumentViewport::RENDER_FLAT;
    // The pool is empty, so Add draws the object at once with the current render type and returns
    // -1 instead of a bucket.
    EXPECT_EQ(AddAt(late, Vector(0, 0, 5000)), -1);
    EXPECT_EQ(log, Log{"late:flat"});

    log.clear();
    Que().Flush();
    // The late object was never queued, so the flush draws exactly the NODE_COUNT objects that
    // were.
    ASSERT_EQ(log.size(), static_cast<size_t>(QTE_RenderQue::NODE_COUNT));
    EXPECT_EQ(log.front(), "far:flat");
    EXPECT_EQ(log.back(), "near:flat");

    // Every node went back to the pool: a full frame fits again.
    log.clear();
    // Each add must find a free node; a -1 here would mean the flush left nodes out of the pool.
    for (int i = 0; i < QTE_RenderQue::NODE_COUNT; ++i)
        ASSERT_NE(AddAt(filler, Vector(1, 0, 0)), -1) << i;
    EXPECT_TRUE(log.empty());
    Que().Flush();
}
