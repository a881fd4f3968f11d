#pragma once

#include "core/BBox.h"
#include "core/WorkerPool.h"
#include "core/common/Vector.h"
#include "document/FlatProjection.h"
#include "document/WireframePictures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QTE_BrushObject;
class QTE_Document;
class QTE_Frustum;
struct qte_texture_s;

// The level's plain brushes drawn in few draws under the vertex-array render method: their faces
// gathered by catalogue texture into triangle lists for the textured render types, and their edges gathered
// by wireframe colour into line lists for the wireframe type. A plain brush is a visible brush of the cull
// tree that is not selected, has no selected face, does not show its handles and has no translucent
// face; every other brush keeps drawing itself face by face. Each frame compares a brush's fingerprint
// with the one its batched data was built from, so that any edit, however it was made, shows on the
// next frame; only the batches that a changed brush was or is in are built again.
class QTE_LevelBatches
{
public:
    // What the last Prepare had to do.
    struct UpdateCounts
    {
        // Brushes added, changed or removed since the frame before.
        uint32_t changedBrushes = 0;
        // Batches built again.
        uint32_t rebuiltBatches = 0;
    };

    QTE_LevelBatches() = default;
    // Deletes the buffer objects.
    ~QTE_LevelBatches();
    QTE_LevelBatches(const QTE_LevelBatches&) = delete;
    QTE_LevelBatches& operator=(const QTE_LevelBatches&) = delete;

    // Draws the document's plain brushes into its current viewport when its render type is batched,
    // and stamps them as drawn this frame so that the cull-tree walk passes over them. Types that are
    // not batched are left to the walk.
    void Draw(QTE_Document* document);
    // The views of one heartbeat are drawn one after another with no edit between them: while a set of
    // frames is open the brushes are compared with the batches once, at its first batched frame.
    void BeginFrameSet();
    void EndFrameSet();
    // Something in the open set may have changed the brushes (a pick selects): the next batched frame
    // compares them again.
    void RecheckBrushes() { m_bComparedInSet = false; }
    // Brings the batches up to the document's brushes.
    void Prepare(QTE_Document* document);

    // What the last wireframe frame drew (a kept picture: what its drawing did).
    using WireCounts = QTE_WireCounts;
    // What the last textured frame drew: the textures bound, and the vertices drawn under them.
    struct TexturedCounts
    {
        uint32_t textures = 0;
        uint32_t vertices = 0;
    };

    const UpdateCounts& LastUpdate() const { return m_LastUpdate; }
    const WireCounts& LastWireframe() const { return m_LastWireframe; }
    const TexturedCounts& LastTextured() const { return m_LastTextured; }
    // Bytes held by the batches and the brush records.
    size_t MemoryBytes() const;
    // The 2D views' kept pictures of the batches' wireframe.
    QTE_WireframePictures& WireframePictures() { return m_Pictures; }
    // Faces in the batches.
    size_t BatchedFaces() const;

private:
    // Digesting the brushes is bound by memory waits: beyond four threads the gain is lost in waking them.
    static constexpr unsigned FINGERPRINT_WORKERS = 3;
    // The bits of a wireframe colour's three components.
    using ColourKey = std::array<uint32_t, 3>;
    // The cube of the level a brush's centre lies in: batches hold the brushes of one cube, so that a
    // view passes over the batches it cannot see.
    using CellKey = std::array<int32_t, 3>;
    using WireKey = std::pair<ColourKey, CellKey>;
    struct BrushRecord
    {
        uint64_t fingerprint = 0;
        uint32_t seen = 0;
        bool batched = false;
        // The textures of its faces and its wireframe colour, while batched.
        std::vector<qte_texture_s*> textures;
        ColourKey colourKey{};
        CellKey cell{};
    };
    // A GL buffer object holding a batch's vertex streams one after another; made at the first upload.
    class VertexBuffer
    {
    public:
        VertexBuffer() = default;
        ~VertexBuffer();
        VertexBuffer(const VertexBuffer&) = delete;
        VertexBuffer& operator=(const VertexBuffer&) = delete;
        // Copies the streams into the buffer, which stays bound; each stream's byte offset in it.
        void Upload(std::initializer_list<const std::vector<float>*> streams, std::vector<size_t>& offsets);
        // Makes the buffer the given bytes long, its contents not yet written; it stays bound.
        void Allocate(size_t bytes);
        // Copies the stream into the bound buffer from the given byte on.
        static void Write(size_t offset, const std::vector<float>& stream);
        // Binds the buffer; false while nothing was uploaded.
        bool Bind() const;
        size_t Bytes() const { return m_uBytes; }

    private:
        uint32_t m_uName = 0;
        size_t m_uBytes = 0;
    };
    // The faces of one texture on the brushes whose centres lie in one cube.
    struct TexturedBatch
    {
        std::unordered_set<QTE_BrushObject*> members;
        bool dirty = true;
        size_t faces = 0;
        // Of the members' boxes.
        BBox bounds{};
        // Three vertices a triangle: position, texture coordinates, shade. Emptied once in the buffer.
        std::vector<float> positions;
        std::vector<float> texCoords;
        std::vector<float> colours;
        int32_t vertices = 0;
        // Where its vertices start in its page's buffer.
        int32_t first = 0;
    };
    // The batches of one catalogue texture, their cubes one after another in one buffer object, so that
    // the cubes a view sees draw in one call under one binding of the texture.
    struct TexturePage
    {
        std::map<CellKey, TexturedBatch> cells;
        // What a frame reads of each batch, in the buffer's order: a frame walks this array, not the map.
        struct Extent
        {
            BBox bounds;
            int32_t first = 0;
            int32_t vertices = 0;
        };
        std::vector<Extent> extents;
        bool sky = false;
        // The texture whose picture draws the page: the key's own, or the missing-texture picture.
        qte_texture_s* picture = nullptr;
        int32_t vertices = 0;
        // Cubes came or went or one's count of vertices changed: the buffer is made again from every
        // cube's streams. Otherwise a rebuilt cube is written over its old vertices.
        bool laidOut = true;
        // Some batch's streams wait to be written into the buffer.
        bool unwritten = true;
        VertexBuffer buffer;
        // Of the positions, texture coordinates and shades.
        std::vector<size_t> offsets;
    };
    using FlatProjection = QTE_FlatProjection;
    // Edges, two vertices each, and vertex points drawn in one colour.
    struct WireStreams
    {
        // Emptied once in the buffer.
        std::vector<float> lines;
        std::vector<float> points;
        int32_t lineVertices = 0;
        int32_t pointVertices = 0;
        VertexBuffer buffer;
        // Of the lines and the points.
        std::vector<size_t> offsets;
    };
    // A batch's edges and vertex points as a view along one world axis shows them: those that land on
    // one screen segment or spot are drawn once, by the nearest, and edges that land on a single point
    // are left out, as they draw nothing. Built at the first frame of such a view after a rebuild.
    struct FlatStreams : WireStreams
    {
        bool built = false;
        // The projection they were built for.
        double depthScale = 0.0;
    };
    // Every edge of the members' faces, and each distinct vertex of a brush once for the vertex points:
    // points drawn again where they stand change no pixel.
    struct WireBatch : WireStreams
    {
        Vector colour;
        std::unordered_set<QTE_BrushObject*> members;
        bool dirty = true;
        BBox bounds{};
        // For the 2D views, by the world axis along their depth.
        std::array<FlatStreams, 3> flat;
        // The centres of the boxes of the members that have faces: every face of a brush marks the same
        // centre, so once is enough.
        std::vector<Vector> centres;
    };

    void Forget(QTE_BrushObject* brush, const BrushRecord& record);
    void Enlist(QTE_BrushObject* brush, BrushRecord& record);
    static void Build(qte_texture_s* texture, TexturedBatch& batch);
    // Builds the page's changed batches and lets go of its empty ones; when that moves any batch's
    // place in the buffer, every batch is built and the page laid out again. The batches built.
    static uint32_t Rebuild(qte_texture_s* texture, TexturePage& page);
    // Brings the page's buffer up to its built streams and lets the streams go; may leave the buffer bound.
    static void Upload(TexturePage& page);
    static void Build(WireBatch& batch);
    static void BuildFlat(WireBatch& batch, const FlatProjection& view);
    void DrawTextured(int renderType, const QTE_Frustum& frustum);
    void DrawWireframe(const QTE_Document* document, const QTE_Frustum& frustum);
    // The batches' lines, vertex points and centre crosses into the current view.
    WireCounts DrawWireStreams(const std::optional<FlatProjection>& flatView, bool twoD, float zoom,
                               int axisX, int axisY, const Vector& contrast, const QTE_Frustum& frustum);

    std::unordered_map<QTE_BrushObject*, BrushRecord> m_Brushes;
    // The level's brushes in the document's order and their fingerprints, as the last comparison found
    // them, and the lists the next one fills (kept so their memory is reused).
    std::vector<QTE_BrushObject*> m_Known;
    std::vector<uint64_t> m_KnownPrints;
    std::vector<QTE_BrushObject*> m_Current;
    std::vector<uint64_t> m_CurrentPrints;
    // The brushes in the batches, stamped at each batched frame: a list is quicker to walk than the map.
    std::vector<QTE_BrushObject*> m_BatchedBrushes;
    // The centre crosses of a 2D frame, kept so each frame reuses the memory.
    std::vector<Vector> m_Crosses;
    // Ordered, so the batches go down in the same order every frame.
    std::map<qte_texture_s*, TexturePage> m_Textured;
    std::map<WireKey, WireBatch> m_Wire;
    // Shares the fingerprinting of a large level.
    QTE_WorkerPool m_Workers{FINGERPRINT_WORKERS};
    uint32_t m_uPrepareStamp = 0;
    bool m_bFrameSetOpen = false;
    bool m_bComparedInSet = false;
    UpdateCounts m_LastUpdate;
    WireCounts m_LastWireframe;
    TexturedCounts m_LastTextured;
    // Counts the changes of the wireframe batches, which the 2D views' pictures are kept for.
    uint64_t m_uWireVersion = 0;
    QTE_WireframePictures m_Pictures;
};
