/*
 * Records the drawing of one object as a single named undo group. The constructor snapshots the
 * box gizmo and the selection before the object exists. Push, called once the object is in the
 * map, snapshots both again. Inside one history group it then pushes the addition, followed by the
 * box and selection trackers only when they hold a change; the history takes ownership of each
 * tracker it receives.
 */
#include "document/CreationStep.h"

#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/ReplaceAction.h"
#include "document/SelectableObject.h"
#include "document/SelectionActions.h"

// Entities and terrain brushes get their own names; every other kind falls to the brush name.
const char* QTE_CreationName(QTE_SelectableObject* object)
{
    switch (object->Classify())
    {
    case SO_ENTITY:
        return "Создание сущности";
    case SO_TERRAIN_BRUSH:
        return "Создание ландшафта";
    default:
        return "Создание браша";
    }
}

QTE_CreationStep::QTE_CreationStep(QTE_Document* document)
    : m_pDocument(document), m_pBox(std::make_unique<QTE_GizmoTracker>()),
      m_pSelection(std::make_unique<QTE_SelectAction>())
{
    m_pBox->CaptureBefore(document->m_pBoxGizmo);
    m_pSelection->CaptureBefore(document);
}

QTE_CreationStep::~QTE_CreationStep() = default;

void QTE_CreationStep::Push(QTE_SelectableObject* object)
{
    if (!object)
        return;
    auto addition = std::make_unique<QTE_ReplaceAction>(QTE_CreationName(object));
    addition->RecordAddition(object);
    m_pBox->CaptureAfter(m_pDocument->m_pBoxGizmo);
    m_pSelection->CaptureAfter(m_pDocument);
    QTE_HistoryTracker* history = m_pDocument->m_pHistory;
    // The addition first: the group's entry in the list shows its name.
    history->BeginGroup();
    QTE_ReplaceAction::Push(std::move(addition), m_pDocument);
    // A box the creation left unchanged adds no step; once released, the tracker belongs to the
    // history.
    if (m_pBox->ChangesBox())
        history->PushAction(m_pBox.release());
    // Kept when either side lists any id, so an empty selection before and after adds nothing.
    if (m_pSelection->m_IdsBefore.count != 0 || m_pSelection->m_IdsAfter.count != 0)
        history->PushAction(m_pSelection.release());
    history->EndGroup();
}
