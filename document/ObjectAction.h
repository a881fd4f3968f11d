#pragma once

#include <cstdint>

class QTE_Document;

// One recorded change of the map that the history can take back and do again. Actions never hold
// pointers to live map objects: they keep ids and private copies and look the live objects up when
// they run. Undo and Redo record nothing in the history themselves.
class QTE_ObjectAction
{
public:
    // Set by QTE_HistoryTracker::PushAction.
    QTE_Document* m_pDocument = nullptr;
    // The object concerned, where the class uses it.
    int32_t m_iObjectId = 0;
    // Set by the push; actions of one user step share it.
    int32_t m_iGroupId = 0;

    virtual void Undo() {}
    virtual void Redo() {}
    virtual ~QTE_ObjectAction() = default;
    // The caption in the history list.
    virtual const char* Name() const { return "Действие"; }
    // Whether doing or taking back the action changes what the map file stores; the selection and the
    // box gizmo are not stored.
    virtual bool ChangesMap() const { return true; }
};
