#pragma once

#include "core/common/MiniVector.h"
#include "core/common/Vector.h"
#include "document/ObjectAction.h"

class QTE_BoxGizmo;
class QTE_Document;
class QTE_Entity;

// The box gizmo's state before and after a drag.
class QTE_GizmoTracker : public QTE_ObjectAction
{
public:
    struct State
    {
        bool visible = false;
        Vector mins;
        Vector maxs;
    };

    void CaptureBefore(const QTE_BoxGizmo* gizmo);
    void CaptureAfter(const QTE_BoxGizmo* gizmo);
    // False when the box ends as it began: hidden both times, or shown with the same extents.
    bool ChangesBox() const;
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Выделение"; }
    bool ChangesMap() const override { return false; }

    State m_Before;
    State m_After;

private:
    void Apply(const State& state);
};

// The selection before and after a change, by object ids; a face the face texture window picked, by its
// brush's id and its index among the brush's faces, which undo and redo of the brush replace.
class QTE_SelectAction : public QTE_ObjectAction
{
public:
    struct Entry
    {
        int32_t id;
        // -1 for the object itself.
        int32_t face;
    };

    void CaptureBefore(const QTE_Document* document);
    void CaptureAfter(const QTE_Document* document);
    // Ids without an object are skipped; undo and redo tell each re-selected object, so an entity or group
    // selects its members again.
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Выбор"; }
    bool ChangesMap() const override { return false; }

    MiniVector<Entry> m_IdsBefore;
    MiniVector<Entry> m_IdsAfter;

private:
    void Apply(const MiniVector<Entry>& ids, bool tellObjects);
};

// An entity's origin and its turn (the render angles and the "angles" key) before and after a move.
class QTE_EntityTransformAction : public QTE_ObjectAction
{
public:
    struct Turn
    {
        Vector angles;
        // Whether the entity has the key, and its text when it has.
        bool keyed = false;
        char key[256] = {};
    };

    void CaptureBefore(QTE_Entity* entity);
    void CaptureAfter(QTE_Entity* entity);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Трансформация сущности"; }
    bool ChangesMap() const override;

    Vector m_vCentreBefore;
    Vector m_vCentreAfter;
    Turn m_TurnBefore;
    Turn m_TurnAfter;

private:
    void Apply(const Vector& centre, const Turn& turn);
};
