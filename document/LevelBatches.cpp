#include "document/LevelBatches.h"

#include "engine/GLEntryPoints.h"

#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/Frustum.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DrawingUtilities.h"
#include "document/FlatProjection.h"
#include "document/MapFace.h"
#include "document/ViewServices.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace
{
// Half the arm of the centre cross in pixels, as a face draws it.
constexpr float CENTRE_CROSS_PIXELS = 5.0f;
constexpr float VERTEX_POINT_SIZE = 4.0f;

// A 64-bit digest of what a brush's drawing reads. Words are mixed into four lanes in turn, so that
// the multiplications of neighbouring words overlap instead of each waiting for the one before: a
// level's worth of faces is digested at every frame. Each step is one-to-one in its lane, so a single
// changed word always changes the digest.
class Fingerprint
{
public:
    void Mix(uint64_t word)
    {
        uint64_t& lane = m_Lanes[m_uNext++ & 3];
        lane = Step(lane, word);
    }
    void MixBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 32; size -= 32)
        {
            for (uint64_t& lane : m_Lanes)
            {
                uint64_t word;
                std::memcpy(&word, bytes, 8);
                bytes += 8;
                lane = Step(lane, word);
            }
        }
        for (; size >= 8; size -= 8, bytes += 8)
        {
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            Mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, bytes, size);
        Mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    template <typename T> void MixValue(const T& value) { MixBytes(&value, sizeof value); }
    uint64_t Value() const
    {
        uint64_t value = 0x9e3779b97f4a7c15ULL;
        for (uint64_t lane : m_Lanes)
            value = Step(value, lane);
        return value;
    }

private:
    static uint64_t Step(uint64_t lane, uint64_t word)
    {
        lane ^= word;
        lane *= 0xff51afd7ed558ccdULL;
        return lane ^ (lane >> 29);
    }

    std::array<uint64_t, 4> m_Lanes{0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL, 0x165667b19e3779f9ULL,
                                    0x27d4eb2f165667c5ULL};
    uint32_t m_uNext = 0;
};

uint32_t TextureFlags(const QTE_MapFace* face)
{
    return face->m_pTexture->m_pTexture->flags;
}

uint64_t FingerprintOf(const QTE_BrushObject& brush)
{
    Fingerprint print;
    // A brush shows its vertex handles only while selected: the selected bit covers them.
    print.Mix(static_cast<uint64_t>(brush.m_bVisible) | static_cast<uint64_t>(brush.m_bSelected) << 1 |
              static_cast<uint64_t>(!brush.m_HolderNodes.empty()) << 3 |
              static_cast<uint64_t>(brush.m_Faces.count) << 8);
    print.MixValue(brush.m_vColor);
    print.MixValue(brush.m_Bounds.mins);
    print.MixValue(brush.m_Bounds.maxs);
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        print.Mix(reinterpret_cast<uintptr_t>(face->m_pTexture->m_pTexture));
        print.Mix(reinterpret_cast<uintptr_t>(face->m_pTexture->Image()));
        print.Mix(static_cast<uint64_t>(TextureFlags(face)) | static_cast<uint64_t>(face->m_bSelected) << 32 |
                  static_cast<uint64_t>(static_cast<uint32_t>(face->m_iVertexCount)) << 33);
        print.MixValue(face->m_Plane.normal);
        const size_t count = face->m_iVertexCount > 0 ? static_cast<size_t>(face->m_iVertexCount) : 0;
        print.MixBytes(face->m_pVertices, count * sizeof(Vector));
        print.MixBytes(face->m_pTexCoords, count * sizeof(Vector2D));
    }
    return print.Value();
}

// Asks for the memory from start to start + bytes to be brought into the cache.
void Prefetch(const void* start, size_t bytes)
{
    constexpr size_t LINE = 64;
    const auto* byte = static_cast<const char*>(start);
    for (size_t offset = 0; offset < bytes; offset += LINE)
        __builtin_prefetch(byte + offset);
    if (bytes > 0)
        __builtin_prefetch(byte + bytes - 1);
}

// What the fingerprint reads of the brush itself, and the list of its faces.
void PrefetchBrush(const QTE_BrushObject& brush)
{
    __builtin_prefetch(&brush.m_bVisible);
    __builtin_prefetch(&brush.m_bSelected);
    __builtin_prefetch(&brush.m_Bounds);
    __builtin_prefetch(&brush.m_HolderNodes);
    __builtin_prefetch(&brush.m_Faces);
}

// The faces' own fields; reads the list of faces.
void PrefetchFaces(const QTE_BrushObject& brush)
{
    Prefetch(brush.m_Faces.data, brush.m_Faces.count * sizeof(QTE_MapFace*));
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        __builtin_prefetch(&face->m_bSelected);
        __builtin_prefetch(&face->m_pTexture);
        __builtin_prefetch(&face->m_iVertexCount);
        __builtin_prefetch(&face->m_Plane);
    }
}

// The faces' vertices, texture coordinates and texture references; reads the faces.
void PrefetchFaceArrays(const QTE_BrushObject& brush)
{
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        const size_t count = face->m_iVertexCount > 0 ? static_cast<size_t>(face->m_iVertexCount) : 0;
        Prefetch(face->m_pVertices, count * sizeof(Vector));
        Prefetch(face->m_pTexCoords, count * sizeof(Vector2D));
        __builtin_prefetch(face->m_pTexture);
    }
}

// The fingerprints of brushes begin to end, in order. What it reads lies all over the heap, so the
// memory of the brushes a few places ahead is asked for while one is digested: the waits overlap
// instead of adding up, which is most of the cost of comparing a level that did not change.
void FingerprintRange(const std::vector<QTE_BrushObject*>& brushes, size_t begin, size_t end,
                      std::vector<uint64_t>& prints)
{
    constexpr size_t ARRAYS_AHEAD = 2;
    constexpr size_t FACES_AHEAD = 4;
    constexpr size_t BRUSH_AHEAD = 6;
    for (size_t i = begin; i < std::min(end, begin + BRUSH_AHEAD); ++i)
        PrefetchBrush(*brushes[i]);
    for (size_t i = begin; i < end; ++i)
    {
        if (i + BRUSH_AHEAD < end)
            PrefetchBrush(*brushes[i + BRUSH_AHEAD]);
        if (i + FACES_AHEAD < end)
            PrefetchFaces(*brushes[i + FACES_AHEAD]);
        if (i + ARRAYS_AHEAD < end)
            PrefetchFaceArrays(*brushes[i + ARRAYS_AHEAD]);
        prints[i] = FingerprintOf(*brushes[i]);
    }
}

// Each brush's fingerprint, in order; the pool's threads take a share of a large level, since
// digesting its brushes only reads them.
void FingerprintAll(QTE_WorkerPool& pool, const std::vector<QTE_BrushObject*>& brushes,
                    std::vector<uint64_t>& prints)
{
    constexpr size_t BRUSHES_A_RANGE = 256;
    prints.resize(brushes.size());
    pool.ForEachRange(brushes.size(), BRUSHES_A_RANGE,
                      [&](size_t begin, size_t end) { FingerprintRange(brushes, begin, end, prints); });
}

// Drawn by the batches: shown, in the tree, and drawn by no slot but the plain textured polygon and
// the plain wireframe loop.
bool IsPlain(const QTE_BrushObject& brush)
{
    if (!brush.m_bVisible || brush.m_HolderNodes.empty() || brush.m_bSelected)
        return false;
    return std::none_of(brush.m_Faces.begin(), brush.m_Faces.end(),
                        [](const QTE_MapFace* face)
                        { return face->m_bSelected || (TextureFlags(face) & TEXTURE_FLAGS_TRANSLUCENT); });
}

// Members in the order they were added to the document, so a rebuilt batch keeps its order.
std::vector<QTE_BrushObject*> InOrder(const std::unordered_set<QTE_BrushObject*>& members)
{
    std::vector<QTE_BrushObject*> ordered(members.begin(), members.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const QTE_BrushObject* a, const QTE_BrushObject* b)
              { return a->m_iObjectId != b->m_iObjectId ? a->m_iObjectId < b->m_iObjectId : a < b; });
    return ordered;
}

void Append(std::vector<float>& out, const Vector& v)
{
    out.insert(out.end(), {v.x, v.y, v.z});
}

// A screen spot or segment of a view along one world axis: the bits of the other two coordinates of a
// point, or of an edge's two ends in its direction (a line drawn the other way may end on other pixels).
// Adding 0 makes -0 and 0 one key, as they are one spot.
template <size_t N> struct ScreenKey
{
    std::array<uint32_t, N> bits{};
    bool operator==(const ScreenKey&) const = default;
};
// Where the entry kept for each screen key starts in its stream: open addressing in one array, as a
// level's worth of keys is looked up at every rebuild and a node per key would cost more than the rest.
template <size_t N> class ScreenTable
{
public:
    // Room for up to count keys.
    explicit ScreenTable(size_t count)
    {
        size_t size = 16;
        while (size < count * 2)
            size *= 2;
        m_Slots.resize(size);
        m_uMask = size - 1;
    }
    // The entry's start for the key, and whether it was new: then the given start is stored.
    std::pair<size_t&, bool> Find(const ScreenKey<N>& key, size_t start)
    {
        uint64_t hash = 0x9e3779b97f4a7c15ULL;
        for (uint32_t word : key.bits)
        {
            hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
            hash ^= hash >> 32;
        }
        for (size_t slot = hash & m_uMask;; slot = (slot + 1) & m_uMask)
        {
            Slot& entry = m_Slots[slot];
            if (entry.start == EMPTY)
            {
                entry.key = key;
                entry.start = start;
                return {entry.start, true};
            }
            if (entry.key == key)
                return {entry.start, false};
        }
    }

private:
    static constexpr size_t EMPTY = ~size_t{0};
    struct Slot
    {
        ScreenKey<N> key;
        size_t start = EMPTY;
    };
    std::vector<Slot> m_Slots;
    size_t m_uMask = 0;
};

uint32_t ScreenBits(float coordinate)
{
    return std::bit_cast<uint32_t>(coordinate + 0.0f);
}

// Window depth differences below this may come out either way once a line's depth is interpolated
// along it; far above the depth buffer's step and the rounding of the interpolation.
constexpr double DEPTH_MARGIN = 1e-5;

// Of two points on one screen spot, whether the first is nearer or as near: the window depth is a
// rounded linear function of the depth coordinate, so the order of the coordinates holds there, and an
// equal depth draws equal fragments.
bool HidesPoint(const Vector& a, const Vector& b, int axis, double depthScale)
{
    return depthScale > 0 ? a[axis] <= b[axis] : a[axis] >= b[axis];
}

// Of two lines on one screen segment, whether the first is nearer than the second at every pixel, so
// that with the nearer fragment winning the second changes no pixel where they share a colour.
bool HidesLine(const Vector& a0, const Vector& a1, const Vector& b0, const Vector& b1, int axis,
               double depthScale)
{
    // Even depth along both: every pixel compares as their ends do.
    if (a0[axis] == a1[axis] && b0[axis] == b1[axis])
        return HidesPoint(a0, b0, axis, depthScale);
    const double a[2] = {a0[axis] * depthScale, a1[axis] * depthScale};
    const double b[2] = {b0[axis] * depthScale, b1[axis] * depthScale};
    return std::max(a[0], a[1]) + DEPTH_MARGIN <= std::min(b[0], b[1]);
}

Vector VertexAt(const std::vector<float>& stream, size_t index)
{
    return Vector(stream[index], stream[index + 1], stream[index + 2]);
}

// The edge of the cubes the batches are cut into: the world's eight octants. On a software rasteriser
// each draw and texture change costs more than the triangles of a finer grid would save a view that
// sees part of the level, and a level whose textures change from brush to brush would make thousands
// of batches of a few faces each.
constexpr float CELL_SIZE = 8192.0f;

// The union of the members' boxes.
BBox BoundsOf(const std::unordered_set<QTE_BrushObject*>& members)
{
    BBox bounds{3, Vector(), Vector()};
    bool first = true;
    for (const QTE_BrushObject* brush : members)
    {
        for (int k = 0; k < 3; ++k)
        {
            bounds.mins[k] =
                first ? brush->m_Bounds.mins[k] : std::min(bounds.mins[k], brush->m_Bounds.mins[k]);
            bounds.maxs[k] =
                first ? brush->m_Bounds.maxs[k] : std::max(bounds.maxs[k], brush->m_Bounds.maxs[k]);
        }
        first = false;
    }
    return bounds;
}

// A software rasteriser draws what it was handed at a flush on threads of its own, while this thread
// goes on preparing the draws that follow: handing the level over in parts of this many vertices lets
// the two overlap, where one hand-over at the end of the frame leaves the rasteriser idle until then.
// Much smaller parts lose more to the rasteriser's cost per part than the overlap gains.
constexpr int32_t VERTICES_A_HAND_OVER = 24000;

// Without the buffer-object calls (a GL before 1.5) the batches draw from their client arrays.
bool BufferObjectsAvailable()
{
    return glGenBuffers && glBindBuffer && glBufferData && glBufferSubData && glDeleteBuffers;
}

// A byte offset into the bound array buffer, as the pointer argument of the array calls takes it.
const void* BufferOffset(size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

// The streams are in their buffer now; their memory goes back.
template <typename... Streams> void ReleaseStreams(Streams&... streams)
{
    (std::vector<float>().swap(streams), ...);
}

template <typename T> size_t CapacityBytes(const std::vector<T>& v)
{
    return v.capacity() * sizeof(T);
}
} // namespace

void QTE_LevelBatches::Draw(QTE_Document* document)
{
    const int renderType = document->m_pCurrentViewport->RenderType();
    const bool textured = (renderType == QTE_DocumentViewport::RENDER_TEXTURED ||
                           renderType == QTE_DocumentViewport::RENDER_LIGHTMAP_SCALE ||
                           renderType == QTE_DocumentViewport::RENDER_EFFECTS) &&
                          !EditorOptions.GridOptions.m_bShowOnBrushes;
    if (!textured && renderType != QTE_DocumentViewport::RENDER_WIREFRAME)
        return;
    if (!m_bFrameSetOpen || !m_bComparedInSet)
    {
        Prepare(document);
        m_bComparedInSet = m_bFrameSetOpen;
    }
    const QTE_Frustum& frustum = document->m_pCurrentViewport->ViewFrustum();
    if (textured)
        DrawTextured(renderType, frustum);
    else
        DrawWireframe(document, frustum);
    for (QTE_BrushObject* brush : m_BatchedBrushes)
        brush->m_uFrameStamp = document->m_uFrameCounter;
}

QTE_LevelBatches::~QTE_LevelBatches() = default;

void QTE_LevelBatches::BeginFrameSet()
{
    m_bFrameSetOpen = true;
    m_bComparedInSet = false;
}

void QTE_LevelBatches::EndFrameSet()
{
    m_bFrameSetOpen = false;
}

QTE_LevelBatches::VertexBuffer::~VertexBuffer()
{
    if (m_uName)
        glDeleteBuffers(1, &m_uName);
}

void QTE_LevelBatches::VertexBuffer::Upload(std::initializer_list<const std::vector<float>*> streams,
                                            std::vector<size_t>& offsets)
{
    offsets.clear();
    size_t bytes = 0;
    for (const std::vector<float>* stream : streams)
    {
        offsets.push_back(bytes);
        bytes += stream->size() * sizeof(float);
    }
    Allocate(bytes);
    for (size_t i = 0; const std::vector<float>* stream : streams)
        Write(offsets[i++], *stream);
}

void QTE_LevelBatches::VertexBuffer::Allocate(size_t bytes)
{
    if (!m_uName)
        glGenBuffers(1, &m_uName);
    glBindBuffer(GL_ARRAY_BUFFER, m_uName);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    m_uBytes = bytes;
}

void QTE_LevelBatches::VertexBuffer::Write(size_t offset, const std::vector<float>& stream)
{
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                    static_cast<GLsizeiptr>(stream.size() * sizeof(float)), stream.data());
}

bool QTE_LevelBatches::VertexBuffer::Bind() const
{
    if (!m_uName)
        return false;
    glBindBuffer(GL_ARRAY_BUFFER, m_uName);
    return true;
}

void QTE_LevelBatches::Prepare(QTE_Document* document)
{
    ++m_uPrepareStamp;
    m_LastUpdate = {};
    m_Current.clear();
    const MiniVector<QTE_SelectableObject*>& objects = document->m_Objects;
    constexpr uint32_t OBJECT_AHEAD = 8;
    for (uint32_t i = 0; i < objects.count; ++i)
    {
        if (i + OBJECT_AHEAD < objects.count)
            __builtin_prefetch(objects[i + OBJECT_AHEAD]);
        QTE_SelectableObject* object = objects[i];
        if (object->Classify() != SO_BRUSH || object->Role() != RO_LEVEL_OBJECT)
            continue;
        if (auto* brush = dynamic_cast<QTE_BrushObject*>(object))
            m_Current.push_back(brush);
    }
    FingerprintAll(m_Workers, m_Current, m_CurrentPrints);

    // The same brushes in the same order as last time: only those whose fingerprint moved are looked
    // up. Otherwise every brush is, and those no longer there are let go.
    const bool sameBrushes = m_Current == m_Known;
    for (size_t i = 0; i < m_Current.size(); ++i)
    {
        if (sameBrushes && m_CurrentPrints[i] == m_KnownPrints[i])
            continue;
        QTE_BrushObject* brush = m_Current[i];
        auto [entry, added] = m_Brushes.try_emplace(brush);
        BrushRecord& record = entry->second;
        record.seen = m_uPrepareStamp;
        if (!added && record.fingerprint == m_CurrentPrints[i])
            continue;
        ++m_LastUpdate.changedBrushes;
        Forget(brush, record);
        record.fingerprint = m_CurrentPrints[i];
        Enlist(brush, record);
    }
    for (auto entry = m_Brushes.begin(); !sameBrushes && entry != m_Brushes.end();)
    {
        if (entry->second.seen == m_uPrepareStamp)
        {
            ++entry;
            continue;
        }
        // Gone from the document: the brush may be deleted, so only its record is read.
        ++m_LastUpdate.changedBrushes;
        Forget(entry->first, entry->second);
        entry = m_Brushes.erase(entry);
    }
    m_Known.swap(m_Current);
    m_KnownPrints.swap(m_CurrentPrints);
    // No brush changed: no batch did.
    if (m_LastUpdate.changedBrushes == 0)
        return;
    m_BatchedBrushes.clear();
    for (const auto& [brush, record] : m_Brushes)
    {
        if (record.batched)
            m_BatchedBrushes.push_back(brush);
    }

    for (auto page = m_Textured.begin(); page != m_Textured.end();)
    {
        m_LastUpdate.rebuiltBatches += Rebuild(page->first, page->second);
        if (page->second.cells.empty())
            page = m_Textured.erase(page);
        else
            ++page;
    }
    // The wireframe's pictures are kept while its batches stay as they are: a changed brush that is
    // in no batch (one selected and dragged) leaves them.
    bool wireChanged = false;
    for (auto batch = m_Wire.begin(); batch != m_Wire.end();)
    {
        if (batch->second.members.empty())
        {
            batch = m_Wire.erase(batch);
            wireChanged = true;
            continue;
        }
        if (batch->second.dirty)
        {
            Build(batch->second);
            ++m_LastUpdate.rebuiltBatches;
            wireChanged = true;
        }
        ++batch;
    }
    if (wireChanged)
        ++m_uWireVersion;
}

void QTE_LevelBatches::Forget(QTE_BrushObject* brush, const BrushRecord& record)
{
    if (!record.batched)
        return;
    for (qte_texture_s* texture : record.textures)
    {
        TexturedBatch& batch = m_Textured[texture].cells[record.cell];
        batch.members.erase(brush);
        batch.dirty = true;
    }
    WireBatch& wire = m_Wire[{record.colourKey, record.cell}];
    wire.members.erase(brush);
    wire.dirty = true;
}

void QTE_LevelBatches::Enlist(QTE_BrushObject* brush, BrushRecord& record)
{
    record.textures.clear();
    record.batched = IsPlain(*brush);
    if (!record.batched)
        return;
    const Vector centre = brush->BoundsCentre();
    for (int k = 0; k < 3; ++k)
    {
        // Clamped while still a float: a damaged map's huge coordinate has no int value.
        record.cell[k] =
            static_cast<int32_t>(std::clamp(std::floor(centre[k] / CELL_SIZE), -65536.0f, 65536.0f));
    }
    for (const QTE_MapFace* face : brush->m_Faces)
    {
        // Faces bind their catalogue texture; their document references may be one per face.
        qte_texture_s* texture = face->m_pTexture->m_pTexture;
        if (std::find(record.textures.begin(), record.textures.end(), texture) != record.textures.end())
            continue;
        record.textures.push_back(texture);
        TexturePage& page = m_Textured[texture];
        page.picture = face->m_pTexture->Picture();
        TexturedBatch& batch = page.cells[record.cell];
        batch.members.insert(brush);
        batch.dirty = true;
    }
    const Vector& colour = brush->m_vColor;
    record.colourKey = {std::bit_cast<uint32_t>(colour.x), std::bit_cast<uint32_t>(colour.y),
                        std::bit_cast<uint32_t>(colour.z)};
    WireBatch& wire = m_Wire[{record.colourKey, record.cell}];
    wire.colour = colour;
    wire.members.insert(brush);
    wire.dirty = true;
}

void QTE_LevelBatches::Build(qte_texture_s* texture, TexturedBatch& batch)
{
    batch.positions.clear();
    batch.texCoords.clear();
    batch.colours.clear();
    batch.faces = 0;
    batch.bounds = BoundsOf(batch.members);
    for (const QTE_BrushObject* brush : InOrder(batch.members))
    {
        for (const QTE_MapFace* face : brush->m_Faces)
        {
            if (face->m_pTexture->m_pTexture != texture || face->m_iVertexCount < 3)
                continue;
            ++batch.faces;
            const float shade = QTE_FaceShade(face->m_Plane.normal);
            // The polygon as the fan a polygon is drawn as: each triangle ends on the first vertex.
            for (int i = 0; i + 2 < face->m_iVertexCount; ++i)
            {
                for (int corner : {i + 1, i + 2, 0})
                {
                    Append(batch.positions, face->m_pVertices[corner]);
                    batch.texCoords.insert(batch.texCoords.end(),
                                           {face->m_pTexCoords[corner].x, face->m_pTexCoords[corner].y});
                    batch.colours.insert(batch.colours.end(), {shade, shade, shade});
                }
            }
        }
    }
    batch.vertices = static_cast<int32_t>(batch.positions.size() / 3);
    batch.dirty = false;
}

uint32_t QTE_LevelBatches::Rebuild(qte_texture_s* texture, TexturePage& page)
{
    page.sky = (texture->flags & TEXTURE_FLAG_SKY) != 0;
    uint32_t built = 0;
    bool moved = false;
    for (auto cell = page.cells.begin(); cell != page.cells.end();)
    {
        TexturedBatch& batch = cell->second;
        if (batch.members.empty())
        {
            cell = page.cells.erase(cell);
            moved = true;
            continue;
        }
        if (batch.dirty)
        {
            const int32_t vertices = batch.vertices;
            Build(texture, batch);
            ++built;
            moved = moved || batch.vertices != vertices;
        }
        ++cell;
    }
    if (moved)
    {
        // The streams of the batches already in the buffer were let go: they are built again.
        page.vertices = 0;
        for (auto& [key, batch] : page.cells)
        {
            if (batch.vertices > 0 && batch.positions.empty())
            {
                Build(texture, batch);
                ++built;
            }
            batch.first = page.vertices;
            page.vertices += batch.vertices;
        }
        page.laidOut = true;
    }
    if (built == 0 && !moved)
        return 0;
    page.unwritten = true;
    page.extents.clear();
    for (const auto& [key, batch] : page.cells)
        page.extents.push_back({batch.bounds, batch.first, batch.vertices});
    return built;
}

void QTE_LevelBatches::Upload(TexturePage& page)
{
    constexpr size_t POSITION_BYTES = 3 * sizeof(float);
    constexpr size_t TEXCOORD_BYTES = 2 * sizeof(float);
    constexpr size_t COLOUR_BYTES = 3 * sizeof(float);
    if (!page.unwritten)
        return;
    page.unwritten = false;
    const auto vertices = static_cast<size_t>(page.vertices);
    if (page.laidOut)
    {
        page.offsets = {0, vertices * POSITION_BYTES, vertices * (POSITION_BYTES + TEXCOORD_BYTES)};
        page.buffer.Allocate(vertices * (POSITION_BYTES + TEXCOORD_BYTES + COLOUR_BYTES));
        page.laidOut = false;
    }
    else
        page.buffer.Bind();
    for (auto& [key, batch] : page.cells)
    {
        if (batch.positions.empty())
            continue;
        const auto first = static_cast<size_t>(batch.first);
        VertexBuffer::Write(page.offsets[0] + first * POSITION_BYTES, batch.positions);
        VertexBuffer::Write(page.offsets[1] + first * TEXCOORD_BYTES, batch.texCoords);
        VertexBuffer::Write(page.offsets[2] + first * COLOUR_BYTES, batch.colours);
        ReleaseStreams(batch.positions, batch.texCoords, batch.colours);
    }
}

void QTE_LevelBatches::Build(WireBatch& batch)
{
    batch.lines.clear();
    batch.points.clear();
    batch.centres.clear();
    batch.bounds = BoundsOf(batch.members);
    for (const QTE_BrushObject* brush : InOrder(batch.members))
    {
        if (brush->m_Faces.count > 0)
            batch.centres.push_back(brush->BoundsCentre());
        const size_t brushPoints = batch.points.size();
        for (const QTE_MapFace* face : brush->m_Faces)
        {
            const int count = face->m_iVertexCount;
            for (int i = 0; i < count; ++i)
            {
                const Vector& v = face->m_pVertices[i];
                bool known = false;
                for (size_t p = brushPoints; p < batch.points.size() && !known; p += 3)
                    known =
                        batch.points[p] == v.x && batch.points[p + 1] == v.y && batch.points[p + 2] == v.z;
                if (!known)
                    Append(batch.points, v);
                // A loop of one vertex draws no line.
                if (count < 2)
                    continue;
                Append(batch.lines, v);
                Append(batch.lines, face->m_pVertices[(i + 1) % count]);
            }
        }
    }
    batch.lineVertices = static_cast<int32_t>(batch.lines.size() / 3);
    batch.pointVertices = static_cast<int32_t>(batch.points.size() / 3);
    for (FlatStreams& flat : batch.flat)
        flat.built = false;
    batch.dirty = false;
}

void QTE_LevelBatches::BuildFlat(WireBatch& batch, const FlatProjection& view)
{
    const int depth = view.depthAxis;
    const int u = (depth + 1) % 3;
    const int w = (depth + 2) % 3;
    // Where the depth coordinate of a vertex lies in a stream.
    const auto depthOf = [depth](size_t vertex) { return vertex + static_cast<size_t>(depth); };
    FlatStreams& flat = batch.flat[static_cast<size_t>(depth)];
    flat.lines.clear();
    flat.points.clear();
    size_t edges = 0;
    for (const QTE_BrushObject* brush : batch.members)
    {
        for (const QTE_MapFace* face : brush->m_Faces)
            edges += face->m_iVertexCount > 0 ? static_cast<size_t>(face->m_iVertexCount) : 0;
    }
    // Where the line or point kept for a screen segment or spot starts in its stream: a key for each
    // corner of each face at most.
    ScreenTable<4> segments(edges);
    ScreenTable<2> spots(edges);
    for (const QTE_BrushObject* brush : InOrder(batch.members))
    {
        for (const QTE_MapFace* face : brush->m_Faces)
        {
            const int count = face->m_iVertexCount;
            for (int i = 0; i < count; ++i)
            {
                const Vector& a = face->m_pVertices[i];
                const auto [spot, newSpot] =
                    spots.Find(ScreenKey<2>{{ScreenBits(a[u]), ScreenBits(a[w])}}, flat.points.size());
                if (newSpot)
                    Append(flat.points, a);
                else if (HidesPoint(a, VertexAt(flat.points, spot), depth, view.depthScale))
                    flat.points[depthOf(spot)] = a[depth];
                if (count < 2)
                    continue;
                const Vector& b = face->m_pVertices[(i + 1) % count];
                // Along the depth: a single point on the screen, where a line draws nothing.
                if (a[u] == b[u] && a[w] == b[w])
                    continue;
                const auto [segment, newSegment] = segments.Find(
                    ScreenKey<4>{{ScreenBits(a[u]), ScreenBits(a[w]), ScreenBits(b[u]), ScreenBits(b[w])}},
                    flat.lines.size());
                if (!newSegment)
                {
                    const size_t kept = segment;
                    const Vector keptA = VertexAt(flat.lines, kept);
                    const Vector keptB = VertexAt(flat.lines, kept + 3);
                    if (HidesLine(keptA, keptB, a, b, depth, view.depthScale))
                        continue;
                    if (HidesLine(a, b, keptA, keptB, depth, view.depthScale))
                    {
                        flat.lines[depthOf(kept)] = a[depth];
                        flat.lines[depthOf(kept + 3)] = b[depth];
                        continue;
                    }
                    // Neither hides the other everywhere: both stay.
                }
                Append(flat.lines, a);
                Append(flat.lines, b);
            }
        }
    }
    flat.lineVertices = static_cast<int32_t>(flat.lines.size() / 3);
    flat.pointVertices = static_cast<int32_t>(flat.points.size() / 3);
    flat.depthScale = view.depthScale;
    flat.built = true;
}

void QTE_LevelBatches::DrawTextured(int renderType, const QTE_Frustum& frustum)
{
    m_LastTextured = {};
    if (m_Textured.empty())
        return;
    glDisable(GL_BLEND);
    // Each triangle takes its face's shade as it is, as the face's own current colour would be given:
    // interpolating three equal colours can come out a step lower.
    const bool buffers = BufferObjectsAvailable();
    GLint shadeModel = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glShadeModel(GL_FLAT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Vertices drawn since the last hand-over to the rasteriser.
    int32_t unflushed = 0;
    const auto handOver = [&unflushed](int32_t drawn)
    {
        unflushed += drawn;
        if (unflushed < VERTICES_A_HAND_OVER)
            return;
        glFlush();
        unflushed = 0;
    };
    for (auto& [texture, page] : m_Textured)
    {
        if (page.vertices == 0 || (renderType == QTE_DocumentViewport::RENDER_EFFECTS && page.sky))
            continue;
        const auto inView = [&frustum](const auto& batch)
        { return batch.vertices > 0 && !frustum.IsBoxCulled(batch.bounds.mins, batch.bounds.maxs); };
        // From the first cube in view to the last, in one draw: the cubes out of view between them fall
        // outside the view and draw nothing, which costs less than a draw of each piece.
        int32_t first = -1;
        int32_t end = 0;
        for (const TexturePage::Extent& batch : page.extents)
        {
            if (!inView(batch))
                continue;
            if (first < 0)
                first = batch.first;
            end = batch.first + batch.vertices;
        }
        if (first < 0)
            continue;
        ++m_LastTextured.textures;
        m_LastTextured.vertices += static_cast<uint32_t>(end - first);
        QTE_DocTexture(page.picture).Bind();
        if (buffers)
        {
            Upload(page);
            page.buffer.Bind();
            glVertexPointer(3, GL_FLOAT, 0, BufferOffset(page.offsets[0]));
            glTexCoordPointer(2, GL_FLOAT, 0, BufferOffset(page.offsets[1]));
            glColorPointer(3, GL_FLOAT, 0, BufferOffset(page.offsets[2]));
            glDrawArrays(GL_TRIANGLES, first, end - first);
            handOver(end - first);
            continue;
        }
        for (const auto& [key, batch] : page.cells)
        {
            if (!inView(batch))
                continue;
            glVertexPointer(3, GL_FLOAT, 0, batch.positions.data());
            glTexCoordPointer(2, GL_FLOAT, 0, batch.texCoords.data());
            glColorPointer(3, GL_FLOAT, 0, batch.colours.data());
            glDrawArrays(GL_TRIANGLES, 0, batch.vertices);
            handOver(batch.vertices);
        }
    }
    // Later drawing uses client arrays.
    if (buffers)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glShadeModel(static_cast<GLenum>(shadeModel));
    // The colour array leaves the current colour undefined.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void QTE_LevelBatches::DrawWireframe(const QTE_Document* document, const QTE_Frustum& frustum)
{
    if (m_Wire.empty())
        return;
    const QTE_ViewServices* views = QTE_GetViewServices();
    float zoom;
    int axisX, axisY;
    const bool twoD = views->Get2DView(document->m_pCurrentViewport, zoom, axisX, axisY);
    const std::optional<FlatProjection> flatView =
        twoD ? QTE_CurrentFlatProjection(3 - axisX - axisY) : std::nullopt;
    m_LastWireframe = {};
    glPointSize(VERTEX_POINT_SIZE);
    glDisable(GL_TEXTURE_2D);
    const Vector contrast = views->ContrastColor2D();
    const auto drawStreams = [&]
    { return DrawWireStreams(flatView, twoD, zoom, axisX, axisY, contrast, frustum); };
    // A 2D view whose lines did not change since it last drew them puts down their picture.
    bool pictured = false;
    if (flatView && zoom != 0.0f)
    {
        QTE_WirePictureInputs inputs;
        inputs.content = m_uWireVersion;
        for (int k = 0; k < 3; ++k)
        {
            inputs.visible[static_cast<size_t>(k)] = frustum.m_vViewMin[k];
            inputs.visible[static_cast<size_t>(k + 3)] = frustum.m_vViewMax[k];
            inputs.contrast[static_cast<size_t>(k)] = contrast[k];
        }
        inputs.zoom = zoom;
        inputs.axisX = axisX;
        inputs.axisY = axisY;
        inputs.vertices = EditorOptions.m_bShowWMVerts;
        inputs.centres = EditorOptions.m_bShowWMCenters;
        pictured = m_Pictures.Draw(inputs, drawStreams, m_LastWireframe);
    }
    if (!pictured)
        m_LastWireframe = drawStreams();
    // The lines leave the contrast colour current, and so does their picture.
    glColor3f(contrast.x, contrast.y, contrast.z);
}

QTE_LevelBatches::WireCounts QTE_LevelBatches::DrawWireStreams(const std::optional<FlatProjection>& flatView,
                                                               bool twoD, float zoom, int axisX, int axisY,
                                                               const Vector& contrast,
                                                               const QTE_Frustum& frustum)
{
    WireCounts counts;
    glEnableClientState(GL_VERTEX_ARRAY);
    const bool buffers = BufferObjectsAvailable();
    // The batch's lines and points as this view draws them.
    const auto streamsOf = [&](WireBatch& batch) -> const WireStreams&
    {
        if (!flatView)
            return batch;
        FlatStreams& flat = batch.flat[static_cast<size_t>(flatView->depthAxis)];
        if (!flat.built || flat.depthScale != flatView->depthScale)
        {
            BuildFlat(batch, *flatView);
            if (buffers)
            {
                flat.buffer.Upload({&flat.lines, &flat.points}, flat.offsets);
                ReleaseStreams(flat.lines, flat.points);
            }
        }
        return flat;
    };
    for (auto& [key, batch] : m_Wire)
    {
        if (buffers && (!batch.lines.empty() || !batch.points.empty()))
        {
            batch.buffer.Upload({&batch.lines, &batch.points}, batch.offsets);
            ReleaseStreams(batch.lines, batch.points);
        }
        if (batch.lineVertices == 0 || frustum.IsBoxCulled(batch.bounds.mins, batch.bounds.maxs))
            continue;
        const WireStreams& streams = streamsOf(batch);
        if (streams.lineVertices == 0)
            continue;
        glColor3f(batch.colour.x, batch.colour.y, batch.colour.z);
        if (buffers && streams.buffer.Bind())
            glVertexPointer(3, GL_FLOAT, 0, BufferOffset(streams.offsets[0]));
        else
            glVertexPointer(3, GL_FLOAT, 0, streams.lines.data());
        glDrawArrays(GL_LINES, 0, streams.lineVertices);
        counts.lineVertices += static_cast<uint32_t>(streams.lineVertices);
    }
    glColor3f(contrast.x, contrast.y, contrast.z);
    if (EditorOptions.m_bShowWMVerts)
    {
        for (auto& [key, batch] : m_Wire)
        {
            if (batch.pointVertices == 0 || frustum.IsBoxCulled(batch.bounds.mins, batch.bounds.maxs))
                continue;
            const WireStreams& streams = streamsOf(batch);
            if (buffers && streams.buffer.Bind())
                glVertexPointer(3, GL_FLOAT, 0, BufferOffset(streams.offsets[1]));
            else
                glVertexPointer(3, GL_FLOAT, 0, streams.points.data());
            glDrawArrays(GL_POINTS, 0, streams.pointVertices);
            counts.pointVertices += static_cast<uint32_t>(streams.pointVertices);
        }
    }
    if (buffers)
        glBindBuffer(GL_ARRAY_BUFFER, 0);

    if (EditorOptions.m_bShowWMCenters && twoD && zoom != 0.0f)
    {
        // A cross on the screen's diagonals through each centre; its arms depend on the zoom.
        const float arm = CENTRE_CROSS_PIXELS / zoom;
        std::vector<Vector>& crosses = m_Crosses;
        crosses.clear();
        for (const auto& [key, batch] : m_Wire)
        {
            if (frustum.IsBoxCulled(batch.bounds.mins, batch.bounds.maxs))
                continue;
            for (const Vector& centre : batch.centres)
            {
                const std::array<Vector, 4> cross = BuildCentreCross(centre, arm, axisX, axisY);
                crosses.insert(crosses.end(), cross.begin(), cross.end());
            }
        }
        glVertexPointer(3, GL_FLOAT, 0, crosses.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(crosses.size()));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    return counts;
}

size_t QTE_LevelBatches::MemoryBytes() const
{
    // Each node of the maps and sets: the element, two links and the allocator's header.
    constexpr size_t NODE_OVERHEAD = 3 * sizeof(void*);
    size_t bytes = m_Brushes.bucket_count() * sizeof(void*) + CapacityBytes(m_BatchedBrushes) +
                   CapacityBytes(m_Crosses) + CapacityBytes(m_Known) + CapacityBytes(m_KnownPrints) +
                   CapacityBytes(m_Current) + CapacityBytes(m_CurrentPrints);
    for (const auto& [brush, record] : m_Brushes)
        bytes += sizeof(brush) + sizeof(record) + NODE_OVERHEAD + CapacityBytes(record.textures);
    for (const auto& [texture, page] : m_Textured)
    {
        bytes += sizeof(texture) + sizeof(page) + NODE_OVERHEAD + CapacityBytes(page.extents) +
                 CapacityBytes(page.offsets) + page.buffer.Bytes();
        for (const auto& [key, batch] : page.cells)
        {
            bytes += sizeof(key) + sizeof(batch) + NODE_OVERHEAD + CapacityBytes(batch.positions) +
                     CapacityBytes(batch.texCoords) + CapacityBytes(batch.colours) +
                     batch.members.size() * (sizeof(void*) + NODE_OVERHEAD) +
                     batch.members.bucket_count() * sizeof(void*);
        }
    }
    for (const auto& [key, batch] : m_Wire)
    {
        bytes += sizeof(key) + sizeof(batch) + NODE_OVERHEAD + CapacityBytes(batch.lines) +
                 CapacityBytes(batch.points) + CapacityBytes(batch.centres) + batch.buffer.Bytes() +
                 batch.members.size() * (sizeof(void*) + NODE_OVERHEAD) +
                 batch.members.bucket_count() * sizeof(void*);
        for (const FlatStreams& flat : batch.flat)
        {
            bytes += CapacityBytes(flat.lines) + CapacityBytes(flat.points) + CapacityBytes(flat.offsets) +
                     flat.buffer.Bytes();
        }
    }
    return bytes;
}

size_t QTE_LevelBatches::BatchedFaces() const
{
    size_t faces = 0;
    for (const auto& [texture, page] : m_Textured)
    {
        for (const auto& [key, batch] : page.cells)
            faces += batch.faces;
    }
    return faces;
}
