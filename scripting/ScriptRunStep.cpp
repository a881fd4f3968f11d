/*
 * Makes each script run one history step on the map active at its start. The constructor notes the
 * map's group count and last object id, defers its status counts and holds its redraws.
 * BeforeKeyChange reaches the run through the global current pointer and captures the keys of
 * entities that were there before. The destructor gives back the deferral and the hold, recounts,
 * and pushes one history group: first the added objects, then each key change that alters the map.
 */
#include "scripting/ScriptRunStep.h"

#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/EntityKeysAction.h"
#include "document/HeldRedraws.h"
#include "document/HistoryTracker.h"
#include "document/ReplaceAction.h"

namespace
{
const char STEP_NAME[] = "Скрипт";

// Set by the constructor and cleared by the destructor; BeforeKeyChange finds the run only through
// it.
QTE_ScriptRunStep* g_pCurrent = nullptr;

// An entity's keys as the run found and left them, under the run's name.
class KeysAction : public QTE_EntityKeysAction
{
public:
    const char* Name() const override { return STEP_NAME; }
};
} // namespace

QTE_ScriptRunStep::QTE_ScriptRunStep()
    : m_pDocument(QTE_GetActiveDocument()), m_pHeldBefore(QTE_RedrawsHeldDocument())
{
    if (m_pDocument)
    {
        m_iGroupCount = m_pDocument->m_Groups.count;
        // Ids above this belong to objects the run made; BeforeKeyChange skips those, and
        // RecordAdditionsSince records them.
        m_iLastId = m_pDocument->m_iLastObjectId;
        // Counting and drawing the map at each object the script adds would cost the run more than the
        // adding itself: both wait for its end.
        ++m_pDocument->m_iStatusCountsDeferred;
        QTE_HoldRedrawsOf(m_pDocument);
    }
    g_pCurrent = this;
}

QTE_ScriptRunStep::~QTE_ScriptRunStep()
{
    g_pCurrent = nullptr;
    if (!m_pDocument)
        return;
    --m_pDocument->m_iStatusCountsDeferred;
    // Restores the map held before, so that a run inside another leaves the outer run's hold in
    // place.
    QTE_HoldRedrawsOf(m_pHeldBefore);
    m_pDocument->UpdateStatusCounts();
    auto objects = std::make_unique<QTE_ReplaceAction>(STEP_NAME);
    objects->RecordAdditionsSince(m_pDocument, m_iGroupCount, m_iLastId);
    QTE_HistoryTracker& history = *m_pDocument->m_pHistory;
    history.BeginGroup();
    QTE_ReplaceAction::Push(std::move(objects), m_pDocument);
    for (std::unique_ptr<QTE_EntityKeysAction>& keys : m_Keys)
    {
        QTE_SelectableObject* entity = m_pDocument->FindObjectById(keys->m_iObjectId);
        // An entity removed during the run, or an id that no longer names an entity, adds no key
        // action.
        if (!entity || entity->Classify() != SO_ENTITY)
            continue;
        keys->CaptureAfter(static_cast<QTE_Entity*>(entity));
        if (keys->ChangesMap())
            history.PushAction(keys.release());
    }
    history.EndGroup();
}

void QTE_ScriptRunStep::BeforeKeyChange(const QTE_Entity* entity)
{
    QTE_ScriptRunStep* run = g_pCurrent;
    if (!run || !run->m_pDocument || entity->m_pDocument != run->m_pDocument ||
        entity->m_iObjectId > run->m_iLastId)
        return;
    for (const std::unique_ptr<QTE_EntityKeysAction>& keys : run->m_Keys)
    {
        // Only the first change is captured, so the action keeps the keys as they stood at the
        // run's start.
        if (keys->m_iObjectId == entity->m_iObjectId)
            return;
    }
    run->m_Keys.push_back(std::make_unique<KeysAction>());
    run->m_Keys.back()->CaptureBefore(entity);
}
