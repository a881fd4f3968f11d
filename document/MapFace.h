#pragma once

#include "core/Plane.h"
#include "core/common/MiniVector.h"
#include "core/common/PreciseVector.h"
#include "core/common/Vector.h"
#include "core/common/Vector2D.h"
#include "document/SelectableObject.h"

#include <cstddef>
#include <cstdint>

class QTE_DocTexture;
struct winding;

// The texture mapping of a face, kept, copied, saved and exchanged with plug-ins as one block.
struct qte_face_texinfo_s
{
    // The texture's name, zero-padded.
    char name[256];
    int32_t lightmapScale;
    Vector uAxis;
    // Texels added along U.
    float uShift;
    Vector vAxis;
    float vShift;
    // World units per texel; 0 stands for the default texture scale.
    float uScale;
    float vScale;
    // Degrees: the angle last given to QTE_MapFace::RotateTexture.
    float rotation;
};
static_assert(sizeof(qte_face_texinfo_s) == 304);
static_assert(offsetof(qte_face_texinfo_s, uScale) == 292);

// Bits of QTE_MapFace::m_uFlags.
enum : uint32_t
{
    // The plane is defined by the three plane points, not by the vertices.
    FACE_PLANE_POINTS_GIVEN = 0x1,
    // The plane points are the three points the face was read with (a .map, a paste). They stay the
    // face's plane, and what the writers write, for as long as the polygon lies on their plane; an
    // edit that moves the polygon off it ends this.
    FACE_PLANE_POINTS_READ = 0x2
};

// Bits of the texture flags that change how a face is drawn: sky, and the translucent kinds drawn far
// to near after the scene.
enum : uint32_t
{
    TEXTURE_FLAG_SKY = 0x1,
    TEXTURE_FLAGS_TRANSLUCENT = 0x2 | 0x4 | 0x8
};

// The brightness of a face of this normal in the textured views: clamp(normal · (1, 1, 0.7), 0, 1) + 0.5.
float QTE_FaceShade(const Vector& normal);

// ResetTextureAxes kinds and flags.
enum
{
    TEXTURE_AXES_WORLD = 1,
    TEXTURE_AXES_FACE = 2
};
enum : unsigned
{
    TEXRESET_AXES = 2,
    TEXRESET_ROTATION = 4,
    TEXRESET_SHIFTS = 8,
    TEXRESET_SCALES = 16,
    TEXRESET_ALL = TEXRESET_AXES | TEXRESET_ROTATION | TEXRESET_SHIFTS | TEXRESET_SCALES
};

// JustifyTexture modes, by the face texture window's buttons.
enum
{
    JUSTIFY_TOP = 1,
    JUSTIFY_BOTTOM = 2,
    JUSTIFY_LEFT = 3,
    JUSTIFY_CENTER = 4,
    JUSTIFY_RIGHT = 5,
    JUSTIFY_FIT = 6
};

// The face texture window's U lock and V lock: while one is on, the face operations leave that axis,
// its shift and its scale as they are. Written by the window, read at the moment of each operation.
extern bool g_bTextureULock;
extern bool g_bTextureVLock;

// One face of a brush: a convex polygon on a plane with a texture and its mapping (two axes, a shift
// and a scale on each, a rotation). Owned by a brush, or ownerless as a copy held by an undo record;
// never added to the document by itself.
class QTE_MapFace : public QTE_SelectableObject
{
public:
    // The face holds one use of it; never null.
    QTE_DocTexture* m_pTexture;
    // The polygon, in order, clockwise seen from outside; m_iVertexCount entries in each array.
    Vector* m_pVertices;
    // (s, t) per vertex, kept by UpdateTexCoords.
    Vector2D* m_pTexCoords;
    // (U·v, V·v) per vertex: the unscaled projections on the two axes.
    Vector2D* m_pAxisProjections;
    // Per vertex, the index of the brush's vertex handle standing on it.
    MiniVector<int16_t> m_HandleIndices;
    // 0 while the face waits for its polygon.
    int32_t m_iVertexCount;
    // Mean of the vertices, kept by the brush's handle rebuild.
    Vector m_vCentre;
    qte_face_texinfo_s m_TexInfo;
    // FACE_* bits.
    uint32_t m_uFlags;
    // The brush that owns the face; null for an undo record's copy.
    QTE_SelectableObject* m_pOwner;
    // Unit normal pointing out of the brush, and normal · p = dist on the plane: the form windings
    // take.
    Plane m_Plane;
    // Three points of the plane at full precision: those given or read, or the corners of the
    // polygon's largest triangle.
    PreciseVector m_vPlanePoints[3];

    // The texture must not be null.
    QTE_MapFace(int vertexCount, QTE_DocTexture* texture, QTE_SelectableObject* owner);
    ~QTE_MapFace() override;

    void SetTexture(QTE_DocTexture* texture);
    // Zeroed per-vertex arrays of n entries (the same block when the face already holds n).
    void SetVertexCount(int n);
    // Copies vertex-count points, in order or reversed.
    void SetVertices(const Vector* points, bool inOrder);
    // The winding's points in order, rounded to floats; the plane is left as it is.
    void SetPolygon(const winding* w);
    // The corners of the polygon's largest triangle, on the plane that fits the polygon best, become the
    // plane points (read points are given up), then CalcPlane.
    void PlaneFromVertices();
    // Unless the plane points are given, or read and the polygon still lies on their plane, takes them
    // from the polygon as PlaneFromVertices does; then the plane.
    void CalcPlane();
    // The plane that building the brush from its planes cuts with: the given or still valid read
    // points' plane in double precision, otherwise the stored plane.
    PrecisePlane ConstructionPlane() const;
    // The polygon was just cut from plane: the plane points become three points on it (kept as they are
    // when they already give it) and stay the face's plane as read points do, so that the writers write
    // the plane the polygon was cut from and a brush built again from them gets the same polygons.
    void KeepConstructionPlane(const PrecisePlane& plane);
    // The three points a map file or the clipboard writes for the face: its read points while the
    // polygon lies on their plane, otherwise the corners of the polygon's largest triangle on the plane
    // that fits the polygon best, as whole numbers when those stay within 0.001 units of the face's
    // plane and every polygon vertex within 0.001 units of theirs. False for a face with neither given
    // points nor a polygon.
    bool WrittenPlanePoints(PreciseVector points[3]) const;
    void UpdateTexCoords();
    // Index 0..5 of the base-axis table entry nearest the normal, 6 for a zero normal.
    int BestAxis() const;
    // kind TEXTURE_AXES_*, flags TEXRESET_* bits.
    void ResetTextureAxes(int kind, unsigned flags);
    // Both axes from the base-axis table entry of the face's plane, whatever the axis locks: a new face
    // has no axes of its own to keep.
    void ProjectTextureFromPlane();
    // Snaps near-whole axis components and shifts, and wraps the shifts into the texture's size.
    void NormalizeTextureParams();
    // Keeps the texture on the face after its vertices were scaled per axis (and moved); before is
    // the first vertex as it was.
    void KeepTextureOnTransform(const Vector& scale, const Vector& before);
    // The vertices with the smallest and largest x, y and z, in that order.
    void GetExtremePoints(Vector points[6]) const;
    // The range of the points' scaled texture coordinates.
    void TextureBounds(const Vector points[6], float mins[2], float maxs[2]) const;
    // mode JUSTIFY_*; points are the extreme points of the face or of the whole selection.
    void JustifyTexture(int mode, const Vector points[6]);
    void RotateTexture(float degrees);
    // The map holding the face is marked modified: its texture or mapping changed. The texture
    // operations above do it themselves; a face of a brush outside every map marks nothing.
    void MarkMapModified() const;
    // A copy owned by owner (null for undo records), its vertices in reverse order. The base's
    // Clone (no copy) stays as it is.
    using QTE_SelectableObject::Clone;
    QTE_MapFace* Clone(QTE_SelectableObject* owner);
    // ray[0] the origin, ray[1] the direction. t is written whenever the ray crosses the plane.
    bool IntersectRay(const Vector ray[2], float& t) const;
    // Moves the vertices only: plane, plane points and texture coordinates stay.
    virtual void Translate(const Vector& offset);

    void DrawTextured() override;
    void DrawWireframe() override;
    void DrawFlat() override;
    void DrawShape() override;
    int Classify() override { return SO_MAP_FACE; }

    void DrawPolygon();
    void SetBlendColor();
    void DrawOutline();
    void DrawAxes();
    void DrawTextureGrid();

    // m_fDefaultTextureScale of the active document's game configuration; 1 without one, or where
    // the configuration holds 0.
    static float DefaultTextureScale();
    // The scale a texture mapping divides by: a stored 0 stands for DefaultTextureScale.
    static float ScaleOrDefault(float scale);

private:
    void FreeVertexArrays();
    // The read plane points still give the face's plane: the polygon lies on it, facing the same way.
    bool ReadPointsHold() const;
    // The face itself or its owner is selected, and the selection mask is shown.
    bool IsMasked() const;
};
