#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What a wireframe frame of the batches handed the driver.
struct QTE_WireCounts
{
    uint32_t lineVertices = 0;
    uint32_t pointVertices = 0;
};

// What the batches' wireframe in a 2D view shows besides the GL state it is drawn under.
struct QTE_WirePictureInputs
{
    // Changes whenever the batches do.
    uint64_t content = 0;
    // The view's visible rectangle, which decides the batches drawn.
    std::array<float, 6> visible{};
    std::array<float, 3> contrast{};
    float zoom = 0.0f;
    int32_t axisX = 0;
    int32_t axisY = 0;
    bool vertices = false;
    bool centres = false;

    bool operator==(const QTE_WirePictureInputs&) const = default;
};

// The level's wireframe as the 2D views last drew it, kept as pictures of its colour and depth. A view
// whose lines did not change since (the camera flies, a selected brush is dragged, nothing happens)
// puts its picture down instead of handing the driver tens of thousands of lines again; the picture is
// laid over the frame fragment by fragment under the frame's own depth test, so the view's pixels and
// depth end exactly as the lines would have left them. A picture is only kept under the plain state
// the views draw in (depth test nearer-wins, no blending, smoothing, stencil or scissor, no lighting
// or texturing): any other state draws the lines as always.
//
// Drawing into a picture and laying it down in one frame makes the GUI thread wait for the rasteriser,
// so a picture is made only for lines a view drew the frame before as well: a view whose lines change
// every frame (it pans, an unselected brush is dragged) draws them directly, as it would without
// pictures.
class QTE_WireframePictures
{
public:
    // The views of one window and a spare.
    static constexpr size_t MAX_PICTURES = 4;

    QTE_WireframePictures() = default;
    // Deletes the textures and renderbuffers: a context of the views' share group must be current.
    ~QTE_WireframePictures();
    QTE_WireframePictures(const QTE_WireframePictures&) = delete;
    QTE_WireframePictures& operator=(const QTE_WireframePictures&) = delete;

    // Puts down the picture of these inputs under the current GL state into the bound framebuffer,
    // drawing it with draw first when none is kept and these lines were drawn lately. Returns false,
    // having drawn nothing, when there is no picture to put down or the state allows none: the caller
    // then draws the lines itself. counts gets what the picture's drawing handed the driver.
    bool Draw(const QTE_WirePictureInputs& inputs, const std::function<QTE_WireCounts()>& draw,
              QTE_WireCounts& counts);
    // The last Draw put down a picture it already had.
    bool LastReused() const { return m_bLastReused; }
    // Bytes of the kept pictures and the canvas they are drawn on.
    size_t MemoryBytes() const;
    // While off, Draw keeps no picture and draws nothing: every frame draws every line (comparisons and
    // measurements).
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    struct Key
    {
        QTE_WirePictureInputs inputs;
        std::array<float, 32> matrices{};
        std::array<float, 2> depthRange{};
        std::array<int32_t, 4> viewport{};
        int32_t depthFunction = 0;
        float clearDepth = 0.0f;
        float lineWidth = 0.0f;
        float pointSize = 0.0f;

        bool operator==(const Key&) const = default;
    };
    struct Picture
    {
        Key key;
        // The viewport's pixels: colour, and depth as the bytes of its 24 bits.
        uint32_t colour = 0;
        uint32_t depth = 0;
        uint64_t used = 0;
        QTE_WireCounts counts;
        // Rectangles of the window (x, y, width, height) that hold every drawn pixel: the picture is laid
        // down over these alone, as each fragment of it costs the rasteriser.
        std::vector<std::array<int32_t, 4>> areas;
    };
    // The renderbuffers the lines are drawn into, as large as the largest window drawn.
    struct Canvas
    {
        uint32_t colour = 0;
        uint32_t depth = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    // Reads the state the lines are drawn under into key; false when it is not the plain one.
    static bool CaptureState(Key& key);
    // Draws the lines into the canvas and takes their pixels into the picture; false when no
    // framebuffer could hold them.
    bool Record(Picture& picture, const Key& key, const std::function<QTE_WireCounts()>& draw);
    // The canvas at least this large, bound to the bound framebuffer.
    void AttachCanvas(int32_t width, int32_t height);
    static void Put(const Picture& picture);
    static void Delete(Picture& picture);
    void DeleteCanvas();

    std::vector<Picture> m_Pictures;
    // The last lines drawn without a picture, oldest first.
    std::vector<Key> m_Recent;
    Canvas m_Canvas;
    // The program could not be made or a picture had no framebuffer: the lines are drawn as always.
    bool m_bUnavailable = false;
    bool m_bEnabled = true;
    bool m_bLastReused = false;
    uint64_t m_uClock = 0;
};
