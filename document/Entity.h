#pragma once

#include "core/common/MiniVector.h"
#include "document/ObjectGroup.h"
#include "plugins/plugin_api/EntityRenderRecord.h"

#include <cstdint>
#include <cstring>
#include <string>

class QTE_EntityNode;
class QTE_EntityTransformAction;
class QTE_ObjectClassDescriptor;
class QTE_ObjectPropertyDescriptor;

// One key of an entity; arrays of it are copied bytewise. Keys are found by hash alone.
struct qteObjectKeyValue_s
{
    char value[256];
    char key[256];
    // ElfHash of the key name.
    uint32_t hash;
    // The property of the bound class that describes the key; null when none does. Not owned.
    QTE_ObjectPropertyDescriptor* property;
};

// The render record is packed: its vectors are reached bytewise.
inline void StoreRenderVector(float out[3], const Vector& v)
{
    memcpy(out, &v, sizeof(v));
}

inline Vector LoadRenderVector(const float in[3])
{
    Vector v;
    memcpy(static_cast<void*>(&v), in, sizeof(v));
    return v;
}

// A map entity typed by an entity class: its key/value pairs, the class it is bound to and the record
// the render-engine plug-in draws. A point entity stands alone at its origin; a brush entity is a group
// whose members are its brushes. The world is the entity of class "worldspawn".
class QTE_Entity : public QTE_ObjectGroup
{
public:
    // What PointKind answers.
    enum
    {
        BRUSH_ENTITY = 0,
        POINT_ENTITY = 2
    };

    // Owned while a transform is open; null otherwise.
    QTE_EntityTransformAction* m_pPendingTransform = nullptr;
    // In order; capacity starts at 1 and doubles.
    MiniVector<qteObjectKeyValue_s> m_Keys;
    // Not owned: the class registry keeps the classes. Null while the class is unknown.
    QTE_ObjectClassDescriptor* m_pClass = nullptr;
    // Written when a class is bound.
    char m_szClassName[256] = {};
    qte_entity_render_s m_Render;
    // Owned; made for every entity.
    QTE_EntityNode* m_pNode;

    // No keys, no class, named "Безымянная", with group index -2 until the document adds it.
    QTE_Entity();
    // Deletes the graph node; the member brushes belong to the document.
    ~QTE_Entity() override;

    // Index of the first key whose hash is that of the name; -1 when none.
    int FindKey(const char* name) const;
    // Appends a key (texts cut to 255 bytes at a whole UTF-8 sequence).
    void AppendKey(const char* name, const char* value, QTE_ObjectPropertyDescriptor* property);
    // Cut to 255 bytes at a whole UTF-8 sequence.
    void SetKeyValue(int index, const char* value);
    // What a key the entity lacks takes when a class is bound.
    enum class AddedKeys
    {
        // Nothing: an entity read from a map, a snapshot or the clipboard holds only the values it was
        // read with, so a map nobody edited saves its own bytes.
        EMPTY,
        // The value the properties window staged for the property, else the class's FGD default: an
        // entity the designer makes starts as the game expects it (a light with its brightness).
        STAGED_OR_DEFAULT,
        // The class's FGD default alone: a placed entity takes nothing from the last one shown.
        DEFAULT
    };
    // Binds the class: its box around the current centre, its colour and model, and a key for each of
    // its properties that the entity lacks, appended in property order with the value `added` names.
    void SetClass(QTE_ObjectClassDescriptor* objectClass, AddedKeys added);
    // Binds the class as the entity's one class name, as an import's bound class takes the place of the
    // "classname" key: that key goes, every other key stays, matched to the class's properties alone.
    void BindClassInPlaceOfKey(QTE_ObjectClassDescriptor* objectClass, AddedKeys added);
    // Model, origin, angles, scale and light values from the keys; a light's box becomes its reach. An
    // origin beyond the map's world is held at its edge, the key set to it, with a console line; one whose
    // first number does not read ("nan", "inf", text) is refused: the key takes the place the entity stands,
    // with a console line.
    void ReadKeyValues();
    // The point the "origin" key names, a number that does not read taken from the box centre; false
    // without the key.
    bool OriginKeyPoint(Vector* point) const;
    // A class-less entity gets a 32-unit box; a point entity then moves onto its "origin" key.
    void RefreshBounds();
    // Moves the entity onto the "origin" key when all three numbers of it parse, held within the map's
    // world.
    void ApplyOriginKey();
    // The text a save writes into a point entity's "origin" key: the box centre, or the key's own point
    // when the centre is that point within the box's rounding.
    std::string OriginKeyText() const;
    // A point entity's place into its "origin" key, appended when missing, as OriginKeyText says it.
    void WriteOriginKey();
    // A point entity's render angles into its "angles" key (pitch, yaw and roll in whole degrees),
    // appended when missing; the render angles take the key's values.
    void WriteAnglesKey();
    // The box, keeping its size, and the render origin move to the point.
    void SetOrigin(const Vector& origin);
    // The render record's origin (the record is packed: read it through here).
    Vector RenderOrigin() const;
    // POINT_ENTITY for an entity without members whose model names no world submodel ("*N") and that
    // the render plug-in has not drawn as one; BRUSH_ENTITY otherwise.
    int PointKind() const;
    // The entity's name and target as the status bar shows them: the marker (" ", or "*" without a
    // class), then "target - name" or the name alone.
    std::string StatusLine() const;
    // The status line in the status bar; refreshes the open properties window.
    void PrintStatus();
    // The member brushes stay in the map without their entity: no parent, no group or entity index.
    void UnlinkMembers();

    // A copy of keys, class, box, render record, colour and flags; no members, no document.
    QTE_SelectableObject* Clone() override;
    // The group's selection, then the status line.
    void OnSelect(QTE_DocumentViewport* viewport) override;
    int Classify() override { return SO_ENTITY; }
    int Role() override { return RO_LEVEL_OBJECT; }
    // Keeps its size: moved by the gizmo box's displacement.
    void FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox) override;
    void Move(const Vector& offset) override;
    // Turns the angles (x into angle 0, z into angle 1, y into angle 2); the entity does not move.
    void Rotate(const Vector& centre, const Vector& angles) override;
    void BeginTransform() override;
    void EndTransform() override;
    // Records the entity with its keys, group and remaining brushes; the world entity, which is never
    // deleted, records nothing.
    void RecordDelete() override;
    // The box as the base mirrors it, then the keys read again.
    void Mirror(int flags, const Vector& centre, const int* axes) override;
    // A brush entity is drawn by its brushes; a point entity as its model when the render plug-in has
    // one, otherwise as a box.
    void DrawTextured() override;
    void DrawWireframe() override;
    void DrawFlat() override;
    // By the light preview's pass: lights are queued for the shadow maps, models drawn into them.
    void DrawLighted() override;
    // A brush entity's brushes; a light's class box; any other entity's box.
    void DrawShape() override;
    // The document's render plug-in can draw the entity's model.
    bool ModelAvailable() const;

private:
    bool IsLight() const { return (m_uRenderFlags & RF_LIGHT) != 0; }
    // The class name the console lines give: the bound class's, else the "classname" key's.
    const char* NameForLines() const;
    // The entity's place in its map's file, as the console names it (and the loader names a brush's
    // entity): the world is 0, the others follow in the document's order; -1 outside a document.
    int PlaceForLines() const;
    // An origin key whose first number does not read takes the place the entity stands, said on the
    // console; an empty one is left for saving to write.
    void RefuseUnreadableOrigin();
    // Holds the point read from the key within the map's world; when it moved, the key takes it and
    // the console says so.
    void HoldKeyPointInWorld(int key, Vector& point);
    // Whether the point is the box's centre as closely as floats at the box's size tell, on every axis.
    bool WithinBoxRounding(const Vector& point, const Vector& centre) const;
    // Hands the render record to the render plug-in in the mode.
    void DrawEntity(int renderMode);
    // The model draw of the textured type, after which a non-light takes the drawn model's bounds.
    void DrawTexturedModel();
    // Drawn selected in this colour when there is no model.
    Vector FallbackColor() const;
};
