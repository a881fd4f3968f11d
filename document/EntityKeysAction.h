#pragma once

#include "core/common/Vector.h"
#include "document/ObjectAction.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QTE_Entity;

// Reads the entity's keys again (ReadKeyValues) and has the document follow: a point entity the keys moved
// is linked into the cull tree where it now stands, so that the views draw and pick it there, and the box
// gizmo fits the selection's boxes again (a light's box is its reach). An edit of the keys and its undo
// and redo all end here, so that the same keys show the same box.
void QTE_ReadEntityKeys(QTE_Entity* entity);

// An entity's class and whole key list, in order, before and after an edit of them. Undo and redo find
// the entity again by its id, bind the class by name through the document's game classes, as loading
// does, set the keys and read them, so that its place, angles and box follow.
class QTE_EntityKeysAction : public QTE_ObjectAction
{
public:
    struct State
    {
        bool captured = false;
        // Empty for an entity bound to no class.
        std::string className;
        // Name and value of each key, in order.
        std::vector<std::pair<std::string, std::string>> keys;
        // The colours the class gave: the entity's and its member brushes', by id.
        Vector colour;
        std::vector<std::pair<int32_t, Vector>> memberColours;
    };

    // A point entity's "origin" is taken as the place it stands, as saving writes it: capture the after
    // state once the edited keys have been read (ReadKeyValues).
    void CaptureBefore(const QTE_Entity* entity);
    void CaptureAfter(const QTE_Entity* entity);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Изменение свойств сущности"; }
    // True when the class or the keys differ.
    bool ChangesMap() const override;

    State m_Before;
    State m_After;

private:
    void Apply(const State& state);
};
