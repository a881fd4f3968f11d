#pragma once

#include "core/common/Vector.h"
#include "document/ObjectAction.h"

#include <memory>
#include <vector>

class QTE_ObjectGroup;
class QTE_SelectableObject;

// One command that takes objects out of the map, puts new ones in and makes groups for them (hollow,
// carve, paste, conversions, script brushes), shown under the command's name. Each object is kept as
// its deletion record: a removed object's is undone to bring it back, an added object's is redone to
// take it out again. Steps are redone in the order they were recorded and undone in reverse, so a
// command records them in an order that rebuilds its result: a group before the objects that join it,
// an entity before its brushes.
class QTE_ReplaceAction : public QTE_ObjectAction
{
public:
    // The caption; a literal that outlives the action.
    explicit QTE_ReplaceAction(const char* name) : m_szName(name) {}

    // Before the brush, entity or terrain brush leaves the map or is changed on its way out; the world
    // entity and other objects are not recorded.
    void RecordRemoval(QTE_SelectableObject* object);
    // Once the object stands in the map as the command leaves it (its group joined), after every
    // removal recorded before it: redo puts it back at the places it holds then.
    void RecordAddition(QTE_SelectableObject* object);
    // Once the group has its colour and its parent group; null records nothing.
    void RecordNewGroup(const QTE_ObjectGroup* group);
    // What the document gained since it held groupCount groups and gave out the id lastId: its new
    // groups (parents first), its new entities, then its other new objects, each in list order.
    void RecordAdditionsSince(const QTE_Document* document, uint32_t groupCount, int32_t lastId);
    // A brush entity whose last brush the command took goes with it in the same step, as Delete takes it:
    // left empty it would count as a point entity, which saving gives an "origin" key. Called after the
    // command's other steps; null, a plain group and an entity that keeps a brush are left alone.
    void RemoveIfEmptied(QTE_Document& document, QTE_ObjectGroup* owner);
    // For a command that lets the selection go before it runs: redo lets it go too. A pick redone
    // before it lists what the command then takes, and an entity or group left listed without its
    // listed members would show unselected while a copy took it whole.
    void LeavesNothingSelected() { m_bLeavesNothingSelected = true; }
    // Onto the document's history; an action without a step is dropped.
    static void Push(std::unique_ptr<QTE_ReplaceAction> action, QTE_Document* document);

    void Undo() override;
    void Redo() override;
    const char* Name() const override { return m_szName; }

private:
    struct NewGroup
    {
        int32_t id = 0;
        int32_t index = -1;
        int32_t parentIndex = -1;
        bool visible = true;
        Vector colour;
        char name[256] = {};
    };
    struct Step
    {
        // Null for a group step.
        std::unique_ptr<QTE_ObjectAction> deletion;
        bool added = false;
        NewGroup group;
        // A brush's own colour, which joining its group or entity again would replace; 0 for others.
        int32_t brushId = 0;
        Vector brushColour;
    };

    void Record(QTE_SelectableObject* object, bool added);

    void MakeGroup(const NewGroup& group);
    void DropGroup(const NewGroup& group);
    void Run(Step& step, bool forward);

    const char* m_szName;
    std::vector<Step> m_Steps;
    bool m_bLeavesNothingSelected = false;
};
