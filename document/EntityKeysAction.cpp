/*
 * Records an entity's class, keys and colours before and after an edit of its keys, and can replay
 * either state. Apply finds the entity by id and binds the class by name through BindClass. It
 * then rewrites the keys with their property descriptors, rebuilds the graph node's sockets and
 * restores the colours. Finally QTE_ReadEntityKeys re-reads the keys and brings the cull tree and
 * box gizmo up to date. ChangesMap compares only the class name and the keys, so a change of
 * colours alone records no step.
 */
#include "document/EntityKeysAction.h"

#include "core/ConsoleOutput.h"
#include "document/BoxGizmo.h"
#include "document/ClassDescriptors.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/EntityNode.h"
#include "document/FGDLoader.h"

namespace
{
QTE_EntityKeysAction::State CaptureState(const QTE_Entity* entity)
{
    QTE_EntityKeysAction::State state;
    state.captured = true;
    // The class name is recorded as empty when no class is bound, whatever m_szClassName holds.
    state.className = entity->m_pClass ? entity->m_szClassName : "";
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
        state.keys.emplace_back(key.key, key.value);
    // A point entity's origin key is written from where it stands when the map is saved; a move since
    // the key was last written is no edit of the key, and undo must not move the entity back.
    const int origin = entity->FindKey("origin");
    // The key list was copied in entity order, so FindKey's index is also the pair's index in
    // state.keys.
    if (origin >= 0 && entity->PointKind() == QTE_Entity::POINT_ENTITY)
        state.keys[static_cast<size_t>(origin)].second = entity->OriginKeyText();
    state.colour = entity->m_vColor;
    for (const QTE_SelectableObject* member : entity->m_Objects)
        state.memberColours.emplace_back(member->m_iObjectId, member->m_vColor);
    return state;
}

// Binds the class of that name as loading does; an unknown name leaves the entity without a class.
QTE_ObjectClassDescriptor* BindClass(QTE_Document* document, QTE_Entity* entity, const std::string& name)
{
    // An empty name means an entity without a class: the pointer and the name are both cleared.
    if (name.empty())
    {
        entity->m_pClass = nullptr;
        entity->m_szClassName[0] = '\0';
        return nullptr;
    }
    // The same class already bound is returned as it is, without calling SetClass again.
    if (entity->m_pClass && name == entity->m_szClassName)
        return entity->m_pClass;
    QTE_ObjectClassDescriptor* objectClass =
        document->m_pFGDLoader ? document->m_pFGDLoader->FindClass(name.c_str()) : nullptr;
    if (!objectClass)
    {
        QTE_Printf("Сущность %d: класс \"%s\" не найден в классах игры, сущность осталась без класса\n",
                   entity->m_iObjectId, name.c_str());
        entity->m_pClass = nullptr;
        entity->m_szClassName[0] = '\0';
        return nullptr;
    }
    // Apply clears and rewrites the key list straight after this call, so SetClass is told to add
    // no keys of its own.
    entity->SetClass(objectClass, QTE_Entity::AddedKeys::EMPTY);
    return objectClass;
}
} // namespace

void QTE_ReadEntityKeys(QTE_Entity* entity)
{
    // The keys are read first, so that the cull tree and the gizmo below see the new place and
    // box.
    entity->ReadKeyValues();
    QTE_Document* document = entity->m_pDocument;
    if (!document)
        return;
    // Only point entities are relinked; an entity with brush members is placed by its brushes.
    if (entity->PointKind() == QTE_Entity::POINT_ENTITY)
        QTE_CullTreeNode::RelinkObject(document->m_pCullTree, entity);
    // Without a selection the box is no object's: a box drawn for a new brush keeps its place.
    if (document->m_Selection.count != 0)
        document->m_pBoxGizmo->FitToSelection();
}

void QTE_EntityKeysAction::CaptureBefore(const QTE_Entity* entity)
{
    m_iObjectId = entity->m_iObjectId;
    m_Before = CaptureState(entity);
}

void QTE_EntityKeysAction::CaptureAfter(const QTE_Entity* entity)
{
    m_After = CaptureState(entity);
}

bool QTE_EntityKeysAction::ChangesMap() const
{
    // Both states must have been captured; an action with only one capture never changes the map.
    return m_Before.captured && m_After.captured &&
           (m_Before.className != m_After.className || m_Before.keys != m_After.keys);
}

void QTE_EntityKeysAction::Apply(const State& state)
{
    // The entity is looked up again by id, because undo of a delete puts a new object in its
    // place.
    QTE_SelectableObject* object = m_pDocument ? m_pDocument->FindObjectById(m_iObjectId) : nullptr;
    if (!state.captured || !object || object->Classify() != SO_ENTITY)
    {
        QTE_Printf("%s: сущность %d не найдена, действие пропущено\n", Name(), m_iObjectId);
        return;
    }
    auto* entity = static_cast<QTE_Entity*>(object);
    QTE_ObjectClassDescriptor* objectClass = BindClass(m_pDocument, entity, state.className);
    // The keys are replaced in their recorded order. Each key gets the bound class's descriptor
    // for its name, or null when there is no class or the class has no such property.
    entity->m_Keys.clear();
    for (const auto& [name, value] : state.keys)
        entity->AppendKey(name.c_str(), value.c_str(),
                          objectClass ? objectClass->FindProperty(name.c_str()) : nullptr);
    // Sockets exist one per key, so they are rebuilt after the key list changes; links into and
    // out of the node are lost.
    entity->m_pNode->RebuildSockets();
    entity->m_vColor = state.colour;
    for (const auto& [id, colour] : state.memberColours)
    {
        QTE_SelectableObject* member = m_pDocument->FindObjectById(id);
        // Only brushes that are still members of this entity take back their recorded colour.
        if (member && member->m_pParentGroup == entity)
            member->SetColor(colour);
    }
    // Done last, so the place, angles and box follow the keys just restored.
    QTE_ReadEntityKeys(entity);
}

void QTE_EntityKeysAction::Undo()
{
    Apply(m_Before);
}

void QTE_EntityKeysAction::Redo()
{
    Apply(m_After);
}
