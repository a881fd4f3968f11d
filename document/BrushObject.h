#pragma once

#include "core/common/MiniVector.h"
#include "core/common/Vector.h"
#include "document/SelectableObject.h"

#include <cstdint>
#include <vector>

class QTE_BrushTransformAction;
class QTE_MapFace;

// Values of qte_brush_handle_s::m_iType.
enum
{
    BRUSH_HANDLE_VERTEX = 1,
    BRUSH_HANDLE_EDGE = 2
};

// One vertex or edge handle of a brush, for the vertex tool and the intersection test.
struct qte_brush_handle_s
{
    // Picked by the vertex tool.
    bool m_bSelected;
    // BRUSH_HANDLE_*.
    int32_t m_iType;
    // Factor and pivot of the vertex tool's scale preview.
    float m_fScaleFactor;
    Vector m_vScalePivot;
    // Edge handles: the indices of the edge's two vertex handles.
    int16_t m_iFirstVertex;
    int16_t m_iSecondVertex;
    // Vertex handles: the vertex; edge handles: the midpoint of the edge.
    Vector m_vPosition;
    // Where the vertex tool puts the handle back on Esc: the position when the handle was made, and
    // again when the tool is activated.
    Vector m_vSavedPosition;
};

// The convex solid of the map: the intersection of the half-spaces behind its faces' planes. Besides
// its faces it keeps its distinct vertices and edges as handles, which the vertex tool edits and the
// intersection test projects. A level object owned by its document.
class QTE_BrushObject : public QTE_SelectableObject
{
public:
    // A brush built from planes holds at most this many faces (its "use" table has this size).
    static constexpr int MAX_FACES = 16384;
    // Vertex handle indices are 16-bit.
    static constexpr int MAX_VERTEX_HANDLES = 32767;

    // The undo record opened by BeginTransform and not yet pushed; null otherwise.
    QTE_BrushTransformAction* m_pPendingTransform = nullptr;
    // Owned.
    MiniVector<QTE_MapFace*> m_Faces;
    MiniVector<qte_brush_handle_s> m_VertexHandles;
    MiniVector<qte_brush_handle_s> m_EdgeHandles;
    // Set by the construction from planes and by the loaders.
    bool m_bValid = false;
    // Index of the owning brush entity in the loaded entity list; -1 for none.
    int32_t m_iEntity = -1;
    // Read and written only by the document's ray cast.
    int32_t m_iRayStamp = 0;

    QTE_BrushObject() = default;
    // Deletes the faces.
    ~QTE_BrushObject() override;

    // Takes the face, whose owner must already be this brush; rebuilds the handles unless they are
    // deferred (RF_DEFER_HANDLES) or the first face has no vertices yet.
    void AddFace(QTE_MapFace* face);
    // Replaces the faces by copies of the source's; faces with fewer than 3 vertices are not copied.
    // Copies the bounds; builds no handles.
    void CopyFrom(const QTE_BrushObject& source);
    // Every face's plane from its vertices (or its given plane points).
    void CalcPlanes();
    // The box of all face vertices.
    void CalcBounds();
    // Every face face-aligned with default scales, zero shifts and rotation; then the handles.
    void ResetTextures();
    // Deletes every face with fewer than 3 vertices, keeping the order of the others.
    void RemoveDegenerateFaces();
    // Rebuilds the vertex and edge handles, the faces' handle indices and centres.
    // Being vertex-edited: selected while its map's window has the vertex tool chosen. The handles are
    // drawn and the faces translucent, through the render queue.
    bool ShowsHandles() const;
    void BuildHandles();
    // The index of the vertex handle within 0.01 units of the point, appended when there is none; -1
    // when the brush already has MAX_VERTEX_HANDLES handles.
    int AddVertexHandle(const Vector& point);
    // Appends the edge unless an edge handle joins the same two vertices, in either direction.
    void AddEdgeHandle(const qte_brush_handle_s& handle);
    // Every face vertex takes its vertex handle's position; texture coordinates and bounds follow, the
    // planes do not.
    void ApplyVertexHandles();
    // The vertex tool's handles: transform handles in a 3D view, points and lines in a 2D view.
    void DrawHandles();
    // After the vertex tool moved corners: the planes follow the faces, and where a face no longer lies
    // flat, two faces came to lie in one plane, a face lost its plane or a corner stands out of the solid
    // the brush becomes the convex hull of its corners (each face taking the texture of the face that
    // stood there, faces in one plane made one), so that its planes give the solid shown.
    // A corner left inside the hull is said in the console. Corners that span no solid leave the faces
    // as they are, with a message: the caller puts the brush back as it was before the corners moved.
    enum class Settled
    {
        AsTheyAre,
        Rebuilt,
        NoVolume
    };
    Settled SettleMovedCorners();

    // Rebuilds every face polygon from the face planes, in double precision. A face with a zero normal,
    // a plane an earlier face gives already, or whose polygon vanishes (its plane bounds no part of the
    // solid wider than 0.001 units) loses its vertices and is removed, its index appended to dropped
    // when given; the handles follow the new polygons unless they are deferred (RF_DEFER_HANDLES).
    // False, with a message and the brush left as it was, when the brush has more than MAX_FACES
    // faces; false, with a message, when fewer than 4 faces are left or when the polygons do not close
    // (a face missing, or dropped for a plane that is no number, leaves the solid open).
    bool BuildFromPlanes(std::vector<int>* dropped = nullptr);
    // Adds a copy of the face as a new face and rebuilds; the faces left are reset to face-aligned
    // textures. True when the brush keeps at least 4 faces.
    bool ClipByFace(const QTE_MapFace* face);
    // New brushes holding the parts in front of (on the normal's side) and behind the face's plane,
    // or null where a side is empty; a null out pointer discards that part. The brush is unchanged.
    void SplitByFace(const QTE_MapFace* face, QTE_BrushObject** front, QTE_BrushObject** back);
    // Cuts this brush by every face of the carver: the pieces outside the carver go to outside, the
    // successive remainders (the last lies inside the carver) to inside. Without an overlap, one copy
    // of this brush goes to outside and the answer is false. All pieces are new and the caller's.
    bool Subtract(const QTE_BrushObject* carver, MiniVector<QTE_BrushObject*>& outside,
                  MiniVector<QTE_BrushObject*>& inside);
    // Separating-axis test on the vertex handles of both brushes (built by BuildHandles): face
    // normals of both, then the cross products of every pair of edges. Touching counts as
    // intersecting.
    bool Intersects(const QTE_BrushObject* other) const;
    // The range of the vertex handles' projections on the axis.
    void ProjectOnAxis(const Vector& axis, float& min, float& max) const;
    bool OverlapOnAxis(const Vector& axis, const QTE_BrushObject* other) const;

    // Does nothing: the brush keeps no other state tied to its box.
    void BBoxChanged(const Vector& oldCentre) override;
    // A copy with bounds and without handles, outside any document.
    QTE_SelectableObject* Clone() override;
    void OnSelect(QTE_DocumentViewport* viewport) override;
    void DrawTextured() override;
    void DrawWireframe() override;
    void DrawFlat() override;
    void DrawLighted() override;
    void DrawShape() override;
    void DrawPart(int i) override;
    int PartCount() override;
    int Classify() override { return SO_BRUSH; }
    int Role() override { return RO_LEVEL_OBJECT; }
    void FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox) override;
    // Moves the vertices; planes and texture coordinates stay.
    void Move(const Vector& offset) override;
    void Rotate(const Vector& centre, const Vector& angles) override;
    // About the centre of the bounds.
    void Scale(const Vector& factors) override;
    void BeginTransform() override;
    void EndTransform() override;
    void RecordDelete() override;
    // Mirrors the vertices and reverses their order so that the faces keep facing outward; the handles
    // follow.
    void Mirror(int flags, const Vector& pivot, const int* axes) override;

private:
    // A face with the source's vertices in their order, texture coordinates, texture block and plane;
    // of the flags only read plane points are kept; axis projections and handle indices start empty.
    static QTE_MapFace* CopyFaceInOrder(const QTE_MapFace* face, QTE_SelectableObject* owner);
    void DeleteFaces();
    // Whether every polygon edge lies on the plane of another face, as the edges of a closed solid do.
    bool PolygonsClose() const;
    // The polygons of BuildFromPlanes without its messages: the number of faces left, or -1 when
    // the brush has too many faces to be built.
    int RebuildPolygons(std::vector<int>* dropped = nullptr);
    // One cut of every face's plane by all the others; the indices of faces left without a polygon go to
    // gone (their faces stay, empty). True when any did.
    bool CutPolygons(std::vector<int>& gone);
    // Subtract's cut of work (deleted here) by each face of the cutter in turn.
    static void CutByEveryFace(QTE_BrushObject* work, const QTE_BrushObject& cutter,
                               MiniVector<QTE_BrushObject*>& outside, MiniVector<QTE_BrushObject*>& inside);
};
