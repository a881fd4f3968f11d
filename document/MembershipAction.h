#pragma once

#include "core/common/Vector.h"
#include "document/ObjectAction.h"

#include <cstdint>
#include <functional>
#include <vector>

// A command that only regroups objects: which group or brush entity each object and group belongs to,
// its colour, and the plain groups of the map with their places, names and visibility, before and after
// it. The objects stay what they are: undo and redo relink them by id, so the steps recorded before and
// after keep finding them.
class QTE_MembershipAction : public QTE_ObjectAction
{
public:
    // The caption; a literal that outlives the action.
    explicit QTE_MembershipAction(const char* name) : m_szName(name) {}

    // Before the command changes anything.
    void CaptureBefore(const QTE_Document* document);
    // Once the command is done; what it left as it was is dropped from both captures. An object found in
    // one capture alone (made or deleted by the command) is added or removed by another action of the
    // same step, and joined or coloured here only when it is there.
    void CaptureAfter(const QTE_Document* document);

    void Undo() override;
    void Redo() override;
    const char* Name() const override { return m_szName; }

private:
    struct GroupState
    {
        int32_t id = 0;
        bool visible = true;
        char name[256] = {};
    };
    // A brush, entity, terrain brush or plain group.
    struct ObjectState
    {
        int32_t id = 0;
        // A plain group's or a brush entity's id; 0 for none.
        int32_t parentId = 0;
        int32_t groupIndex = -1;
        // A brush's entity index; -1 for other objects.
        int32_t entityIndex = -1;
        Vector colour;
    };
    // The ids of a group's or brush entity's members in their order.
    struct Members
    {
        int32_t ownerId = 0;
        std::vector<int32_t> ids;
    };
    struct State
    {
        // Every plain group, in the document's order, which is their index order.
        std::vector<GroupState> groups;
        std::vector<ObjectState> objects;
        std::vector<Members> members;
    };

    static State Capture(const QTE_Document* document);
    // The document is made to hold the state: missing groups made again under their ids, objects
    // relinked, groups the state lacks dissolved, groups put in its order, colours and indices set.
    void Apply(const State& state);

    const char* m_szName;
    State m_Before;
    State m_After;
};

// Runs the command, which only regroups and recolours objects, and records what it changed as one step
// of the document's history under the name. Answers the command's answer; nothing is recorded when it
// answers false.
bool QTE_RecordRegrouping(QTE_Document* document, const char* name, const std::function<bool()>& command);
