#pragma once

#include "core/common/MiniVector.h"
#include "document/ObjectAction.h"
#include "document/ObjectPlace.h"

class QTE_Entity;

// A deleted entity: its keys, class, box and render record, the plain group it belonged to and the
// brushes that were still its members when it went. Undo puts it back under its id at its places;
// its deleted brushes, undone after it, then find it again by that id.
class QTE_EntityDeleteAction : public QTE_ObjectAction
{
public:
    ~QTE_EntityDeleteAction() override;
    // Once per action; a second capture is refused with a message.
    void Capture(QTE_Entity* entity);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Удаление сущности"; }

    // Owned, outside every document list; null until captured.
    QTE_Entity* m_pEntity = nullptr;
    // The index of the plain group it belonged to; -1 without one.
    int32_t m_iGroupIndex = -1;
    bool m_bVisible = true;
    QTE_ObjectPlace m_Place;
    MiniVector<int32_t> m_MemberIds;
};
