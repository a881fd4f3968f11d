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
    // False when the selection ends as it began, the same objects in the same order.
    bool ChangesSelection() const;
    // Ids without an object, and hidden objects, are skipped; undo and redo tell each re-selected object, so
    // an entity or group selects its members again.
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Выбор"; }
    bool ChangesMap() const override { return false; }

    MiniVector<Entry> m_IdsBefore;
    MiniVector<Entry> m_IdsAfter;

private:
    void Apply(const MiniVector<Entry>& ids, bool tellObjects);
};

// An entity's place (its box, its render origin and its "origin" key) and its turn (the render angles and
// the "angles" key) before and after a move, each put back exactly: the box's middle is the origin only to a
// rounding, and the origin key a save wrote after the move would otherwise outlast the move's undo.
class QTE_EntityTransformAction : public QTE_ObjectAction
{
public:
    // Whether the entity has a key, and its text when it has.
    struct KeyText
    {
        bool keyed = false;
        char text[256] = {};
    };
    struct Place
    {
        Vector mins;
        Vector maxs;
        Vector origin;
        KeyText key;
    };
    struct Turn
    {
        Vector angles;
        KeyText key;
    };

    void CaptureBefore(QTE_Entity* entity);
    void CaptureAfter(QTE_Entity* entity);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Трансформация сущности"; }
    bool ChangesMap() const override;

    Place m_PlaceBefore;
    Place m_PlaceAfter;
    Turn m_TurnBefore;
    Turn m_TurnAfter;

private:
    void Apply(const Place& place, const Turn& turn);
};
