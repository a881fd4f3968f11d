#pragma once

#include "core/BBox.h"
#include "core/common/Vector.h"

#include <cstdint>
#include <vector>

class QTE_BoxGizmo;
class QTE_CullTreeNode;
class QTE_Document;
class QTE_DocumentViewport;
class QTE_ObjectGroup;

// What an object answers to Classify.
enum
{
    SO_GENERIC = 1000,
    SO_GIZMO_HANDLE = 1001,
    SO_BRUSH = 1002,
    SO_MAP_FACE = 1003,
    SO_ENTITY = 1004,
    SO_TERRAIN_BRUSH = 1005,
    // Terrain faces answer SO_GENERIC; nothing answers this.
    SO_TERRAIN_FACE = 1006,
    SO_OBJECT_GROUP = 1007
};

// What an object answers to Role. Level objects go into the cull tree, are drawn in the culled pass
// and picked with depth test; editor objects are drawn after the level each frame and picked without
// depth test.
enum
{
    RO_LEVEL_OBJECT = 0,
    RO_EDITOR_OBJECT = 1
};

// Bits of QTE_SelectableObject::m_uRenderFlags.
enum : uint32_t
{
    // Drawn only in the document window's active viewport (the clip tool's line ends).
    RF_ACTIVE_VIEWPORT_ONLY = 0x1,
    // The entity's class is a light.
    RF_LIGHT = 0x40,
    // A brush rebuilds its handles only once the faces being added are all in.
    RF_DEFER_HANDLES = 0x100
};

// Told when an object's box is moved.
class QTE_BBoxOwner
{
public:
    // oldCentre is the box centre before the move.
    virtual void BBoxChanged(const Vector& oldCentre);

protected:
    ~QTE_BBoxOwner() = default;
};

// The base of every map and editor object that can be drawn, picked or selected: brushes, faces,
// entities, terrain, groups, gizmos and handles. The document, the cull tree, the pick, the history
// and the serializers treat objects through these operations without knowing their class.
class QTE_SelectableObject : public QTE_BBoxOwner
{
public:
    // Axis-aligned bounds; a new object has 0 dimensions and both corners at the origin, which
    // overlaps every box. Classes that compute their bounds set 3 dimensions.
    BBox m_Bounds;
    // Notified when the box is re-centred; the object itself.
    QTE_BBoxOwner* m_pBoxOwner;
    // Invisible objects are skipped by every drawing and picking pass.
    bool m_bVisible = true;
    // RF_* bits.
    uint32_t m_uRenderFlags = 0;
    // The three low bytes are the red, green and blue of the object's pick colour.
    uint32_t m_uPickIndex = 0;
    // Unique within the document; undo records and snapshots find objects by it.
    int32_t m_iObjectId = 0;
    // Red, green and blue in 0..1.
    Vector m_vColor;
    bool m_bSelected = false;
    // Set when the document takes the object; not owned.
    QTE_Document* m_pDocument = nullptr;
    QTE_ObjectGroup* m_pParentGroup = nullptr;
    // The group's index in snapshots, undo records and files; -1 for none. The live link is
    // m_pParentGroup.
    int32_t m_iGroupIndex = -1;
    // Every cull-tree leaf that lists the object, without duplicates; changed only by the cull tree.
    std::vector<QTE_CullTreeNode*> m_HolderNodes;
    // The document's frame counter when the object was last drawn through the cull tree, so that an
    // object in several leaves is drawn once per frame.
    uint32_t m_uFrameStamp = 0;

    QTE_SelectableObject();

    // A copy of the object, or null for classes that cannot be copied.
    virtual QTE_SelectableObject* Clone();
    // The object was picked in the viewport; null when undo selects it again.
    virtual void OnSelect(QTE_DocumentViewport* viewport);
    // Render types 1 (textured), 4 (lightmap scale) and 6 (effects).
    virtual void DrawTextured();
    // Render type 5; the base draws textured.
    virtual void DrawWireframe();
    // Render type 2; the base draws textured.
    virtual void DrawFlat();
    // Render type 3; the base draws textured.
    virtual void DrawLighted();
    // The bare shape in the current GL colour: the colour-index pick and render type 7.
    virtual void DrawShape();
    // Sub-part i (a brush's faces, a gizmo's parts) for handle picking.
    virtual void DrawPart(int i);
    virtual int PartCount();
    virtual void SetColor(const Vector& color);
    // SO_* kind.
    virtual int Classify();
    // RO_* role.
    virtual int Role();
    // Maps the object from oldBox onto the gizmo's current box.
    virtual void FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox);
    virtual void Move(const Vector& delta);
    // Angles in degrees about x, y and z, about the centre.
    virtual void Rotate(const Vector& centre, const Vector& angles);
    // Factors per axis, about the object's own centre.
    virtual void Scale(const Vector& factors);
    virtual ~QTE_SelectableObject();
    // Makes the pending undo record before a transform.
    virtual void BeginTransform();
    // Completes the pending undo record and pushes it to the history.
    virtual void EndTransform();
    // Pushes a delete record to the history before the object is removed.
    virtual void RecordDelete();
    // Mirrors about centre along the view axes axes[0] (flags bit 1) and axes[1] (flags bit 2); the
    // base moves the box only.
    virtual void Mirror(int flags, const Vector& centre, const int* axes);

    // mins + (maxs - mins) * 0.5
    Vector BoundsCentre() const;
    // Moves the box so that its centre becomes centre, keeping its extents, and tells the box owner
    // the old centre.
    void CentreBoundsOn(const Vector& centre);

    QTE_SelectableObject(const QTE_SelectableObject&) = delete;
    QTE_SelectableObject& operator=(const QTE_SelectableObject&) = delete;
};

// The group or entity that holds the object and is held by none, or the object itself: what a click on
// the object selects.
QTE_SelectableObject* QTE_Outermost(QTE_SelectableObject* object);

// Appends the node to the object's holder list unless it is there already.
void QTE_PushBackUnique(QTE_SelectableObject* object, QTE_CullTreeNode* node);

// Draws the object the way the render type asks (QTE_DocumentViewport::RENDER_*): textured, lightmap
// scale and effects textured; flat, lighted, wireframe and collision by their own slots; other types
// draw nothing.
void QTE_DrawObject(QTE_SelectableObject* object, int renderType);
