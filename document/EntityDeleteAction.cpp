/*
 * Records an entity as it stood when it was deleted, and puts it back on undo. Capture clones the
 * entity once and notes its id, plain group index, visibility, place and the ids of its members.
 * Undo adds a fresh clone of that snapshot to the document and restores its id, colour, group and
 * place. It then hands back those recorded members that are still in the map, free of any group.
 * Redo removes the entity found again by the recorded id. The snapshot stays with the action, so
 * undo and redo can alternate any number of times.
 */
#include "document/EntityDeleteAction.h"

#include "core/ConsoleOutput.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"

QTE_EntityDeleteAction::~QTE_EntityDeleteAction()
{
    // The captured clone belongs to the action and is never put in a document list, so it is
    // deleted here.
    delete m_pEntity;
}

void QTE_EntityDeleteAction::Capture(QTE_Entity* entity)
{
    if (m_pEntity)
    {
        QTE_Printf("QTE_EntityDeleteAction::Capture: сущность уже записана\n");
        return;
    }
    m_iObjectId = entity->m_iObjectId;
    // A clone, not the entity itself: the entity is about to leave the document, and the snapshot
    // must outlive it.
    m_pEntity = static_cast<QTE_Entity*>(entity->Clone());
    m_iGroupIndex = QTE_PlainGroupIndex(entity);
    m_bVisible = entity->m_bVisible;
    m_Place = QTE_CapturePlace(entity);
    m_MemberIds.clear();
    for (const QTE_SelectableObject* member : entity->m_Objects)
        m_MemberIds.push_back(member->m_iObjectId);
}

void QTE_EntityDeleteAction::Undo()
{
    if (!m_pEntity || !m_pDocument)
        return;
    // Each undo adds a new clone, which leaves the stored snapshot untouched for the next redo and
    // undo.
    auto* entity = static_cast<QTE_Entity*>(m_pEntity->Clone());
    entity->m_bVisible = m_bVisible;
    m_pDocument->AddEntity(entity);
    // The id is set after AddEntity, so the entity in the document carries the recorded id that
    // redo and the undo of its brushes look it up by.
    entity->m_iObjectId = m_iObjectId;
    entity->SetColor(m_pEntity->m_vColor);
    QTE_RejoinPlainGroup(entity, m_iGroupIndex);
    QTE_RestorePlace(entity, m_Place);
    // The brushes it kept in the map when it went return to it; its deleted ones come back after it.
    for (int32_t id : m_MemberIds)
    {
        QTE_SelectableObject* member = m_pDocument->FindObjectById(id);
        // Members no longer in the map, already under a group, or not brushes are left alone.
        if (!member || member->m_pParentGroup || member->Classify() != SO_BRUSH)
            continue;
        QTE_RejoinParent(member, entity);
        // The brush refers to the entity by the entity's current index in the document, which may
        // differ from the index it had before the delete.
        static_cast<QTE_BrushObject*>(member)->m_iEntity = entity->m_iIndexInDocument;
    }
}

void QTE_EntityDeleteAction::Redo()
{
    // The entity is found by id rather than by pointer, because every undo puts a different object
    // into the document.
    QTE_SelectableObject* entity = m_pDocument ? m_pDocument->FindObjectById(m_iObjectId) : nullptr;
    if (!entity || entity->Classify() != SO_ENTITY)
    {
        QTE_Printf("%s: сущность %d не найдена, действие пропущено\n", Name(), m_iObjectId);
        return;
    }
    m_pDocument->RemoveObject(entity);
}
