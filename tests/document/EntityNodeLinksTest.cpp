/*
 * Tests QTE_LinkEntityTargets, which links an entity node's target output to the targetname inputs
 * of entities whose value matches. It also appends each linked entity's node to the node list.
 * Relay builds entities of the one test class. Link places the shown nodes on a
 * NullEntityGraphCanvas, runs the linking, and returns the entities in node-list order. LinksFrom
 * counts the links on the output socket of a key. Matching folds ASCII case only, never links an
 * entity to itself, and does not follow a linked entity's own target.
 */
#include "document/EntityNodeLinks.h"

#include "document/ClassDescriptors.h"
#include "document/Entity.h"
#include "document/EntityNode.h"
#include "document/FGDLoader.h"
#include "tests/document/DocumentFixture.h"
#include "tests/support/NullEntityGraphCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Only targetname and target carry target properties. Message is a plain string, used where a
// matching value must not link.
constexpr const char* TARGET_FGD = "@SolidClass = worldspawn : \"World\" []\n"
                                   "@PointClass = relay : \"Relay\"\n"
                                   "[\n"
                                   "  targetname(target_source) : \"Name\"\n"
                                   "  target(target_destination) : \"Target\"\n"
                                   "  message(string) : \"Message\"\n"
                                   "]\n";

class EntityNodeLinksTest : public ::testing::Test, public DocumentFixture
{
protected:
    EntityNodeLinksTest() { MakeMap(TARGET_FGD); }

    // A relay named so, targeting that, at the point; its keys are targetname, target, message.
    QTE_Entity* Relay(const char* name, const char* target, const Vector& origin = Vector())
    {
        // The document takes the entity through AddEntity below.
        auto* entity = new QTE_Entity;
        entity->SetClass(document->m_pFGDLoader->FindClass("relay"), QTE_Entity::AddedKeys::EMPTY);
        entity->SetKeyValue(entity->FindKey("targetname"), name);
        entity->SetKeyValue(entity->FindKey("target"), target);
        entity->SetOrigin(origin);
        document->AddEntity(entity);
        return entity;
    }

    // The node list after loading the entities: shown first, then linked.
    std::vector<QTE_Entity*> Link(std::initializer_list<QTE_Entity*> shown)
    {
        // Only the shown nodes are placed here; the first test checks that linked nodes get placed
        // by the linking itself.
        for (QTE_Entity* entity : shown)
        {
            entity->m_pNode->Place(&canvas);
            nodes.push_back(entity->m_pNode);
        }
        // The linking may append to nodes, which is why the entity list is built only afterwards.
        QTE_LinkEntityTargets(nodes, &canvas, *document);
        std::vector<QTE_Entity*> entities;
        for (QTE_EntityNode* node : nodes)
            entities.push_back(node->entity);
        return entities;
    }

    static uint32_t LinksFrom(QTE_Entity* entity, const char* key)
    {
        // Outputs are indexed by key index, so the key must already have a socket.
        return entity->m_pNode->outputs[uint32_t(entity->FindKey(key))]->links.count;
    }

    NullEntityGraphCanvas canvas;
    MiniVector<QTE_EntityNode*> nodes;
};
} // namespace

TEST_F(EntityNodeLinksTest, OneTargetNamingTwoEntitiesLinksBothAndShowsThreeNodes)
{
    QTE_Entity* source = Relay("start", "doors");
    // These names differ from the target only in ASCII case.
    QTE_Entity* first = Relay("DOORS", "", Vector(64, 0, 0));
    Relay("other", "");
    QTE_Entity* second = Relay("Doors", "", Vector(0, 64, 0));

    // "other" is left out, and the linked nodes follow the source in the order their entities were
    // added.
    EXPECT_EQ(Link({source}), (std::vector<QTE_Entity*>{source, first, second}));

    const QTE_EGSocket& output = *source->m_pNode->outputs[uint32_t(source->FindKey("target"))];
    ASSERT_EQ(output.links.count, 2u) << "names compare with ASCII case folded";
    EXPECT_EQ(output.links[0], first->m_pNode->inputs[uint32_t(first->FindKey("targetname"))]);
    EXPECT_EQ(output.links[1], second->m_pNode->inputs[uint32_t(second->FindKey("targetname"))]);
    EXPECT_EQ(first->m_pNode->gui, &canvas);
    EXPECT_EQ(second->m_pNode->position, Vector(0, 64, 0)) << "a linked node is placed at its origin";
}

TEST_F(EntityNodeLinksTest, LinkingRules)
{
    struct Case
    {
        const char* what;
        const char* sourceName;
        const char* sourceTarget;
        const char* otherName;
        const char* otherTarget;
        uint32_t links;
        size_t nodes;
    };
    // The columns are the source's name and target, the other's name and target, the expected
    // links from the source's target, and the expected size of the node list.
    const Case cases[] = {
        {"two empty values link", "a", "", "", "", 1, 2},
        {"different values do not", "a", "b", "c", "", 0, 1},
        {"a target naming the entity itself", "self", "self", "x", "", 0, 1},
        {"the linked entity's own target is not followed", "a", "b", "b", "a", 1, 2},
        {"bytes beyond ASCII compare as they are", "a", "\xc3\xa9", "\xc3\x89", "", 0, 1},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh map and node list, so entities from earlier cases cannot match.
        MakeMap(TARGET_FGD);
        nodes.clear();
        QTE_Entity* source = Relay(c.sourceName, c.sourceTarget);
        QTE_Entity* other = Relay(c.otherName, c.otherTarget);
        EXPECT_EQ(Link({source}).size(), c.nodes) << c.what;
        EXPECT_EQ(LinksFrom(source, "target"), c.links) << c.what;
        // The other's own target is never followed, even when it names the source.
        EXPECT_EQ(LinksFrom(other, "target"), 0u) << c.what;
    }
}

TEST_F(EntityNodeLinksTest, KeysWithoutATargetPropertyNeitherLinkNorAreLinked)
{
    QTE_Entity* source = Relay("a", "b");
    // The appended keys have no property and message is a string; all three hold the target's
    // value yet take no part in linking.
    source->AppendKey("extra", "b", nullptr);
    QTE_Entity* other = Relay("c", "");
    other->AppendKey("targetname2", "b", nullptr);
    other->SetKeyValue(other->FindKey("message"), "b");
    // Both nodes are rebuilt so the appended keys get sockets, which LinksFrom on extra needs.
    source->m_pNode->RebuildSockets();
    other->m_pNode->RebuildSockets();

    EXPECT_EQ(Link({source}).size(), 1u);
    EXPECT_EQ(LinksFrom(source, "target"), 0u);
    EXPECT_EQ(LinksFrom(source, "extra"), 0u);
}

TEST_F(EntityNodeLinksTest, KeysAddedSinceTheLastRebuildAreLeftForTheNextFrame)
{
    QTE_Entity* source = Relay("a", "b");
    QTE_Entity* other = Relay("c", "");
    // A second target_source key the node has no socket for yet.
    other->AppendKey("targetname", "b", other->m_Keys[uint32_t(other->FindKey("targetname"))].property);

    // Without RebuildSockets the new key has no socket, so the match on b is not seen and only the
    // source's node is listed.
    EXPECT_EQ(Link({source}).size(), 1u);
    EXPECT_EQ(LinksFrom(source, "target"), 0u);
}
