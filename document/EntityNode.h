#pragma once

#include <cstdint>

class QTE_Entity;

// The entity's node in the entity graph editor: one input and one output socket per key of the
// entity. The graph editor's own node derives from it and the shell hands such nodes out through
// QTE_EntityEditorServices; without a shell the entity keeps this plain node.
class QTE_EntityNode
{
public:
    // Sockets from the entity's current keys; the node is first placed at the entity's origin.
    explicit QTE_EntityNode(QTE_Entity* entity);
    virtual ~QTE_EntityNode() = default;
    QTE_EntityNode(const QTE_EntityNode&) = delete;
    QTE_EntityNode& operator=(const QTE_EntityNode&) = delete;

    // Sockets anew from the entity's current keys.
    virtual void RebuildSockets();

    // Not owned: the entity owns the node.
    QTE_Entity* m_pEntity;
    // Set until the graph editor has placed the node at the entity's origin.
    bool m_bPlaceAtOrigin = true;
    // Inputs, and as many outputs: one each per key.
    uint32_t m_uSocketCount = 0;
};
