/*
 * Records a texture edit of faces as undo history: the brushes owning the faces are gathered once
 * each, each brush is captured before and after the edit runs, and only brushes whose capture
 * shows a change are pushed. When no brush changed, the document's modified count is put back as
 * it was before the edit.
 */
#include "document/FaceTextureEdit.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"

#include <algorithm>
#include <memory>

std::vector<QTE_BrushObject*> QTE_FaceOwners(const std::vector<QTE_MapFace*>& faces)
{
    std::vector<QTE_BrushObject*> brushes;
    for (QTE_MapFace* face : faces)
    {
        QTE_SelectableObject* owner = face->m_pOwner;
        if (!owner || owner->Classify() != SO_BRUSH)
            continue;
        auto* brush = static_cast<QTE_BrushObject*>(owner);
        // A brush owning several of the faces is listed once, in the order first met.
        if (std::find(brushes.begin(), brushes.end(), brush) == brushes.end())
            brushes.push_back(brush);
    }
    return brushes;
}

void QTE_RecordFaceEdit(QTE_Document* document, const std::vector<QTE_BrushObject*>& brushes,
                        const std::function<void()>& edit)
{
    std::vector<std::unique_ptr<QTE_FaceTextureAction>> actions;
    for (QTE_BrushObject* brush : brushes)
    {
        actions.push_back(std::make_unique<QTE_FaceTextureAction>());
        actions.back()->CaptureBefore(brush);
    }
    // Saved so that an edit that changes nothing leaves the map unmarked.
    const int32_t modified = document->m_iModified;
    edit();
    bool changed = false;
    for (size_t i = 0; i < brushes.size(); ++i)
    {
        actions[i]->CaptureAfter(brushes[i]);
        changed |= actions[i]->ChangesMap();
    }
    // The face operations mark the map themselves, changed or not.
    if (!changed)
    {
        document->m_iModified = modified;
        return;
    }
    QTE_HistoryTracker* history = document->m_pHistory;
    // Inside a step a caller has opened, the brushes join that step.
    const bool ownStep = !history->m_bGroupOpen;
    if (ownStep)
        history->BeginGroup();
    for (std::unique_ptr<QTE_FaceTextureAction>& action : actions)
    {
        // Actions that change nothing are not released and are freed with the vector.
        if (action->ChangesMap())
            history->PushAction(action.release());
    }
    if (ownStep)
        history->EndGroup();
}
