/*
 * Keeps a map entity's key/value list, its bound class and its packed render record in step. Keys
 * are found by the ElfHash of their names. SetClass or BindClassInPlaceOfKey binds a class and
 * adds the keys it lacks, and ReadKeyValues then turns the model, origin, angles, scale and light
 * keys into the render record and box, clamping or refusing bad origins with console lines.
 * OriginKeyText, WriteOriginKey and WriteAnglesKey run the other way, from box and render angles
 * back into keys. BeginTransform and EndTransform bracket a move or turn with one owned action,
 * which goes to the document's history only when it changed the map.
 */
#include "document/Entity.h"

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "core/common/ElfHash.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/EntityDeleteAction.h"
#include "document/EntityEditorServices.h"
#include "document/EntityNode.h"
#include "document/HistoryTracker.h"
#include "document/PluginServices.h"
#include "document/SelectionActions.h"
#include "document/StatusText.h"
#include "document/WorldLimits.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <utility>

namespace
{
// Scans the key's numbers over the record's three floats; those that do not parse keep their values.
void ScanVector(const char* text, void* record)
{
    // Scanning into a local array keeps the parser off the record's own storage, which may be a
    // packed render field or a Vector; with {1,2,3} in it, "10 x" leaves {10,2,3}.
    float values[3];
    memcpy(values, record, sizeof(values));
    QTE_ScanFloatsC(text, values, 3);
    memcpy(record, values, sizeof(values));
}
} // namespace

QTE_Entity::QTE_Entity() : QTE_ObjectGroup("Безымянная")
{
    // Zeroing first leaves every field not set below, the angles and origin among them, at 0.
    memset(&m_Render, 0, sizeof(m_Render));
    m_Render.modelIndex = -1;
    m_Render.scale = 1.0f;
    // A point flag of 1 makes PointKind report a point entity while the entity has no members.
    m_Render.pointFlag = 1;
    StoreRenderVector(m_Render.lightColour, Vector(1, 1, 1));
    m_Render.lightIntensity = 1.0f;
    m_Render.frameRate = 1.0f;
    m_Render.renderMode = ENTITY_RENDER_TEXTURED;
    m_pNode = new QTE_EntityNode(this);
}

QTE_Entity::~QTE_Entity()
{
    // An entity destroyed inside an open transform frees the action that was never pushed.
    delete m_pPendingTransform;
    delete m_pNode;
}

int QTE_Entity::FindKey(const char* name) const
{
    uint32_t hash = ElfHash(name);
    // Only hashes are compared, so names with the same ElfHash match each other; the first key in
    // order wins.
    for (uint32_t i = 0; i < m_Keys.count; ++i)
    {
        if (m_Keys[i].hash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

void QTE_Entity::AppendKey(const char* name, const char* value, QTE_ObjectPropertyDescriptor* property)
{
    qteObjectKeyValue_s key;
    QTE_BoundedCopy(key.value, sizeof(key.value), value);
    QTE_BoundedCopy(key.key, sizeof(key.key), name);
    // The hash is taken from the stored copy, so it matches the name as cut to fit.
    key.hash = ElfHash(key.key);
    key.property = property;
    m_Keys.push_back(key);
}

void QTE_Entity::SetKeyValue(int index, const char* value)
{
    QTE_BoundedCopy(m_Keys[index].value, sizeof(m_Keys[index].value), value);
}

void QTE_Entity::SetClass(QTE_ObjectClassDescriptor* objectClass, AddedKeys added)
{
    // The centre is read before the class box replaces the bounds, so the entity keeps its place:
    // centred at (100,0,0) with a class box of (-8,-8,-8)-(8,8,8), it ends at
    // (92,-8,-8)-(108,8,8).
    Vector centre = BoundsCentre();
    m_Bounds = objectClass->m_Box;
    m_Bounds.dims = 3;
    CentreBoundsOn(centre);

    m_vColor = objectClass->m_vColor;
    m_Render.modelIndex = objectClass->m_iModelIndex;
    m_Render.scale = 1.0f;
    StoreRenderVector(m_Render.origin, centre);
    StoreRenderVector(m_Render.colour, m_vColor);
    StoreRenderVector(m_Render.modelMins, objectClass->m_Box.mins);
    StoreRenderVector(m_Render.modelMaxs, objectClass->m_Box.maxs);

    m_pClass = objectClass;
    QTE_BoundedCopy(m_szClassName, sizeof(m_szClassName), objectClass->m_szName);
    // The flag is cleared as well as set, so rebinding a light to another class stops it counting
    // as a light.
    if (strcasecmp(objectClass->m_szName, "light") == 0)
        m_uRenderFlags |= RF_LIGHT;
    else
        m_uRenderFlags &= ~RF_LIGHT;

    for (QTE_ObjectPropertyDescriptor* property : objectClass->m_Properties)
    {
        int index = FindKey(property->m_szName);
        // An existing key keeps its value and only gains the property pointer; only missing keys
        // are appended.
        if (index >= 0)
            m_Keys[index].property = property;
        else if (added == AddedKeys::EMPTY)
            AppendKey(property->m_szName, "", property);
        else
        {
            // A staged value is used only when nonempty: a staged "300" is written as "300", while
            // an empty one falls back to the class default.
            const bool staged = added == AddedKeys::STAGED_OR_DEFAULT && property->m_szLastValue[0];
            AppendKey(property->m_szName,
                      staged ? property->m_szLastValue : property->NewKeyDefault().c_str(), property);
        }
    }
    // Each hash is recomputed from its stored name, so keys that arrived with any other hash are
    // found by FindKey from here on.
    for (qteObjectKeyValue_s& key : m_Keys)
        key.hash = ElfHash(key.key);
    // Called last, after the class and every key are settled.
    m_pNode->RebuildSockets();
}

void QTE_Entity::BindClassInPlaceOfKey(QTE_ObjectClassDescriptor* objectClass, AddedKeys added)
{
    // Only the first "classname" key is erased.
    const int staleClass = FindKey("classname");
    if (staleClass >= 0)
        m_Keys.erase(static_cast<uint32_t>(staleClass));
    // SetClass sets pointers only on keys it finds, so clearing them first leaves no key pointing
    // at a property of the previous class.
    for (qteObjectKeyValue_s& key : m_Keys)
        key.property = nullptr;
    SetClass(objectClass, added);
}

void QTE_Entity::ReadKeyValues()
{
    int model = FindKey("model");
    QTE_RePlugin* renderPlugin = m_pDocument ? m_pDocument->m_pRenderPlugin : nullptr;
    // A model "*N" is a compiled map's submodel: the entity is a brush entity whether or not its model
    // has been drawn yet, so that no save gives it an origin.
    if (model >= 0 && m_Keys[model].value[0] == '*')
        m_Render.pointFlag = 0;
    // The model index changes only for a nonempty model with a render plug-in present; otherwise
    // it keeps its value.
    if (model >= 0 && m_Keys[model].value[0] && renderPlugin)
    {
        const char* path = m_Keys[model].value;
        m_Render.modelIndex = QTE_GetPluginServices().loadModel(renderPlugin, path, path);
    }

    // The origin starts at the box centre, so an entity without an origin key is drawn where its
    // box is.
    StoreRenderVector(m_Render.origin, BoundsCentre());
    int angles = FindKey("angles");
    if (angles >= 0)
        ScanVector(m_Keys[angles].value, m_Render.angles);
    // Refusing first rewrites an unreadable key to the centre, so OriginKeyPoint below reads
    // numbers.
    RefuseUnreadableOrigin();
    Vector origin;
    if (OriginKeyPoint(&origin))
    {
        // The point may be moved onto the world's edge here before the entity takes it.
        HoldKeyPointInWorld(FindKey("origin"), origin);
        SetOrigin(origin);
    }
    int scale = FindKey("scale");
    if (scale >= 0)
    {
        // Starting from the current scale, an unreadable key leaves the scale unchanged; a missing
        // key resets it to 1.
        float value = m_Render.scale;
        QTE_ScanFloatsC(m_Keys[scale].value, &value, 1);
        m_Render.scale = value;
    }
    else
        m_Render.scale = 1.0f;

    // Reset on every read, so an entity that is no longer a light keeps no earlier light values.
    StoreRenderVector(m_Render.lightColour, Vector(1, 1, 1));
    m_Render.lightIntensity = 1.0f;
    if (!IsLight())
        return;
    int light = FindKey("_light");
    if (light >= 0)
    {
        Vector colour = LoadRenderVector(m_Render.lightColour);
        // Prefilled so a short key changes only what it gives: "1 0.5 0.5 200" sets colour
        // (1,0.5,0.5) and intensity 200, while "1 0 0" keeps intensity 1.
        float values[4] = {colour.x, colour.y, colour.z, m_Render.lightIntensity};
        QTE_ScanFloatsC(m_Keys[light].value, values, 4);
        StoreRenderVector(m_Render.lightColour, Vector(values[0], values[1], values[2]));
        m_Render.lightIntensity = values[3];
    }
    // A light's box is its reach.
    Vector centre = BoundsCentre();
    // With intensity 200 and centre (0,0,64) the box becomes (-200,-200,-136)-(200,200,264).
    Vector reach(m_Render.lightIntensity, m_Render.lightIntensity, m_Render.lightIntensity);
    m_Bounds.mins = centre - reach;
    m_Bounds.maxs = centre + reach;
    StoreRenderVector(m_Render.modelMins, m_Bounds.mins);
    StoreRenderVector(m_Render.modelMaxs, m_Bounds.maxs);
}

bool QTE_Entity::OriginKeyPoint(Vector* point) const
{
    int origin = FindKey("origin");
    if (origin < 0)
        return false;
    *point = BoundsCentre();
    ScanVector(m_Keys[origin].value, point);
    return true;
}

const char* QTE_Entity::NameForLines() const
{
    const int classname = FindKey("classname");
    return m_pClass ? m_pClass->m_szName : classname >= 0 ? m_Keys[classname].value : "";
}

int QTE_Entity::PlaceForLines() const
{
    if (!m_pDocument)
        return -1;
    const QTE_Entity* world = m_pDocument->m_pWorldspawn;
    if (this == world)
        return 0;
    const MiniVector<QTE_Entity*>& listed = m_pDocument->m_Entities;
    QTE_Entity* const* found = std::find(listed.begin(), listed.end(), this);
    if (found == listed.end())
        return -1;
    // A map file lists the world first; the document lists it only when the game defines its class.
    const bool worldListed = std::find(listed.begin(), listed.end(), world) != listed.end();
    // The file's place counts the world first even when the document does not list it: an entity
    // at index 2 is 3 when the world is unlisted and 2 when it is listed.
    return static_cast<int>(found - listed.begin()) + (worldListed ? 0 : 1);
}

void QTE_Entity::RefuseUnreadableOrigin()
{
    const int key = FindKey("origin");
    if (key < 0)
        return;
    const char* value = m_Keys[key].value;
    // An empty origin names no place: the entity stays where it is and saving writes it.
    if (value[strspn(value, " \t")] == '\0')
        return;
    float point[3];
    // Numbers before one that does not read are taken, as a key cut short is.
    if (QTE_ScanFloatsC(value, point, 3) > 0)
        return;
    const Vector centre = BoundsCentre();
    std::string text;
    QTE_AppendFixedListC(text, {centre.x, centre.y, centre.z});
    QTE_Printf("Сущность %d (%s): %s \"%s\" - не число, сущность осталась на месте: \"%s\"\n",
               PlaceForLines(), NameForLines(), m_Keys[key].key, value, text.c_str());
    // The key takes the centre text after the console line has quoted the old value.
    SetKeyValue(key, text.c_str());
}

void QTE_Entity::HoldKeyPointInWorld(int key, Vector& point)
{
    // Returns without a line or key change when the point was already inside.
    if (!QTE_HoldInMapWorld(m_pDocument, point))
        return;
    std::string text;
    QTE_AppendFixedListC(text, {point.x, point.y, point.z});
    const char* name = NameForLines();
    QTE_Printf("Сущность %d (%s): %s \"%s\" вне мира карты, поставлена на его край: \"%s\"\n",
               PlaceForLines(), name, m_Keys[key].key, m_Keys[key].value, text.c_str());
    SetKeyValue(key, text.c_str());
}

void QTE_Entity::RefreshBounds()
{
    // Centred on the world origin; only a point entity with a readable origin key is moved off it.
    if (!m_pClass)
        m_Bounds = {3, Vector(-16, -16, -16), Vector(16, 16, 16)};
    if (PointKind() == POINT_ENTITY)
        ApplyOriginKey();
}

void QTE_Entity::ApplyOriginKey()
{
    int origin = FindKey("origin");
    if (origin < 0)
        return;
    float point[3];
    // Unlike ReadKeyValues, a partly readable key moves nothing here.
    if (QTE_ScanFloatsC(m_Keys[origin].value, point, 3) != 3)
        return;
    // Quietly: ReadKeyValues, which follows wherever an entity is made from its keys, says it and sets
    // the key.
    Vector held = LoadRenderVector(point);
    QTE_HoldInMapWorld(m_pDocument, held);
    SetOrigin(held);
}

bool QTE_Entity::WithinBoxRounding(const Vector& point, const Vector& centre) const
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // The spacing of floats at the box's far side, and twice it for the roundings of the box's two
        // sides and its middle.
        const float far = std::max(std::fabs(m_Bounds.mins[axis]), std::fabs(m_Bounds.maxs[axis]));
        const float spacing = std::nextafter(far, FLT_MAX) - far;
        // Example: for a box reaching 1200 units, floats are 2^-13 apart, so the tolerance is
        // about 0.000244; the negated comparison also rejects a NaN.
        if (!(std::fabs(point[axis] - centre[axis]) <= 2 * spacing))
            return false;
    }
    return true;
}

std::string QTE_Entity::OriginKeyText() const
{
    Vector centre = BoundsCentre();
    // The key's own point stands while the box's middle is that point as closely as the box can say: a
    // light's box is its reach, too wide to hold the last bits of a place off the grid, and its middle
    // written back would move a light no one moved.
    Vector keyPoint;
    // When the key point stands, the key's own text survives a save unchanged.
    if (OriginKeyPoint(&keyPoint) && WithinBoxRounding(keyPoint, centre))
        centre = keyPoint;
    std::string text;
    QTE_AppendFixedListC(text, {centre.x, centre.y, centre.z});
    return text;
}

void QTE_Entity::WriteOriginKey()
{
    // Brush entities get no origin key from here.
    if (PointKind() != POINT_ENTITY)
        return;
    const std::string text = OriginKeyText();
    int origin = FindKey("origin");
    if (origin >= 0)
        SetKeyValue(origin, text.c_str());
    else
        AppendKey("origin", text.c_str(), nullptr);
}

void QTE_Entity::WriteAnglesKey()
{
    // Whole degrees from 0 to 359, as the properties window's dials write them; the model is drawn as
    // the key reads.
    const Vector angles = LoadRenderVector(m_Render.angles);
    int whole[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        // lround then % 360 may be negative, which is folded up: -90.4 gives 270, 725 gives 5.
        const int degrees = static_cast<int>(std::lround(angles[axis])) % 360;
        whole[axis] = degrees < 0 ? degrees + 360 : degrees;
    }
    // The render angles are rounded too, so what is drawn matches what is saved.
    StoreRenderVector(m_Render.angles, Vector(static_cast<float>(whole[0]), static_cast<float>(whole[1]),
                                              static_cast<float>(whole[2])));
    char text[48];
    snprintf(text, sizeof(text), "%d %d %d", whole[0], whole[1], whole[2]);
    const int key = FindKey("angles");
    if (key >= 0)
        SetKeyValue(key, text);
    else
        AppendKey("angles", text, nullptr);
}

void QTE_Entity::SetOrigin(const Vector& origin)
{
    CentreBoundsOn(origin);
    StoreRenderVector(m_Render.origin, origin);
}

Vector QTE_Entity::RenderOrigin() const
{
    return LoadRenderVector(m_Render.origin);
}

int QTE_Entity::PointKind() const
{
    // Any member makes it a brush entity whatever the point flag says.
    return m_Objects.count == 0 && m_Render.pointFlag ? POINT_ENTITY : BRUSH_ENTITY;
}

std::string QTE_Entity::StatusLine() const
{
    const char* name = m_pClass ? m_pClass->m_szName : nullptr;
    const char* target = nullptr;
    uint32_t targetHash = ElfHash("targetname");
    uint32_t classHash = ElfHash("classname");
    for (const qteObjectKeyValue_s& key : m_Keys)
    {
        if (key.hash == targetHash)
            target = key.value;
        else if (key.hash == classHash)
            name = key.value;
        if (name && target)
            break;
    }
    // Without a class and without a "classname" key the line shows the marker alone.
    std::string line(1, m_pClass ? ' ' : '*');
    if (target && target[0])
        line += std::string(target) + " - ";
    return line + (name ? name : "");
}

void QTE_Entity::PrintStatus()
{
    QTE_SetStatusText(4, "%s", StatusLine().c_str());

    QTE_EntityEditorServices* editor = QTE_GetEntityEditorServices();
    // Only an open properties window is refreshed.
    if (editor->PropertiesWindowVisible())
        editor->LoadEntity(this);
}

void QTE_Entity::UnlinkMembers()
{
    for (QTE_SelectableObject* member : m_Objects)
    {
        // The brushes keep existing and are only detached; the list is cleared afterwards, so the
        // group no longer names them.
        member->m_pParentGroup = nullptr;
        member->m_iGroupIndex = -1;
        if (member->Classify() == SO_BRUSH)
            static_cast<QTE_BrushObject*>(member)->m_iEntity = -1;
    }
    m_Objects.clear();
}

QTE_SelectableObject* QTE_Entity::Clone()
{
    auto* copy = new QTE_Entity;
    // Hashes and property pointers are copied as they are, and the copy shares the class
    // descriptor.
    for (const qteObjectKeyValue_s& key : m_Keys)
        copy->m_Keys.push_back(key);
    copy->m_pClass = m_pClass;
    memcpy(copy->m_szClassName, m_szClassName, sizeof(m_szClassName));
    copy->m_Bounds = m_Bounds;
    copy->m_Render = m_Render;
    copy->m_vColor = m_vColor;
    copy->m_uRenderFlags = m_uRenderFlags;
    // The constructor built the copy's node before it had keys, so it is rebuilt once they are
    // copied.
    copy->m_pNode->RebuildSockets();
    return copy;
}

void QTE_Entity::OnSelect(QTE_DocumentViewport* viewport)
{
    QTE_ObjectGroup::OnSelect(viewport);
    PrintStatus();
}

void QTE_Entity::FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox)
{
    // Only the change of centre matters: an old box centred at the origin and a gizmo now centred
    // at (32,0,0) move the entity 32 along x, whatever the gizmo's size.
    Vector gizmoCentre = gizmo->m_vMins + (gizmo->m_vMaxs - gizmo->m_vMins) * 0.5f;
    Vector oldCentre = oldBox.mins + (oldBox.maxs - oldBox.mins) * 0.5f;
    SetOrigin(BoundsCentre() + gizmoCentre - oldCentre);
}

void QTE_Entity::Move(const Vector& offset)
{
    StoreRenderVector(m_Render.origin, LoadRenderVector(m_Render.origin) + offset);
    m_Bounds.mins += offset;
    m_Bounds.maxs += offset;
}

void QTE_Entity::Rotate(const Vector&, const Vector& angles)
{
    Vector turned = LoadRenderVector(m_Render.angles) + Vector(angles.x, angles.z, angles.y);
    StoreRenderVector(m_Render.angles, turned);
}

void QTE_Entity::BeginTransform()
{
    // A second BeginTransform discards the earlier, unpushed action.
    delete m_pPendingTransform;
    m_pPendingTransform = new QTE_EntityTransformAction;
    m_pPendingTransform->CaptureBefore(this);
}

void QTE_Entity::EndTransform()
{
    if (!m_pPendingTransform)
        return;
    // A turned point entity saves its turn in its key.
    if (PointKind() == POINT_ENTITY &&
        LoadRenderVector(m_Render.angles) != m_pPendingTransform->m_TurnBefore.angles)
        WriteAnglesKey();
    // The pending pointer is cleared before CaptureAfter; the unique_ptr frees the action unless
    // the history takes it.
    std::unique_ptr<QTE_EntityTransformAction> action(std::exchange(m_pPendingTransform, nullptr));
    action->CaptureAfter(this);
    // Outside a document there is no history to take the record; a press on a handle let go where it
    // was moved nothing, and is no step to undo.
    if (m_pDocument && action->ChangesMap())
        m_pDocument->m_pHistory->PushAction(action.release());
}

void QTE_Entity::RecordDelete()
{
    // Nothing is recorded outside a document.
    if (!m_pDocument || this == m_pDocument->m_pWorldspawn)
        return;
    auto* action = new QTE_EntityDeleteAction;
    action->Capture(this);
    m_pDocument->m_pHistory->PushAction(action);
}

void QTE_Entity::Mirror(int flags, const Vector& centre, const int* axes)
{
    QTE_SelectableObject::Mirror(flags, centre, axes);
    // The render record is derived again from the keys and the mirrored box, by the same path
    // loading uses.
    ReadKeyValues();
}
