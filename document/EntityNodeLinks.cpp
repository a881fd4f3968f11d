/*
 * Links shown graph nodes to the entities their target-destination keys name, one level deep. It
 * first collects every entity in the document. For each node shown at the start, it matches each
 * target_destination key against other entities' target_source keys with the same value, ignoring
 * ASCII case. Each match links the output socket to the input socket, and every node reached is
 * placed on the canvas and appended after the search. Nodes appended this way are not searched in
 * the same call.
 */
#include "document/EntityNodeLinks.h"

#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/EntityNode.h"

#include <algorithm>
#include <vector>

namespace
{
bool HasType(const qteObjectKeyValue_s& key, int32_t type)
{
    // A key without a property descriptor has no type and never matches.
    return key.property && key.property->m_iType == type;
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Bytes beyond ASCII compare as they are: the values may be in any code page.
bool EqualFoldingAscii(const char* a, const char* b)
{
    // ASCII letters match in either case, so "Door1" equals "door1". When one string ends first,
    // the final test fails unless both end together.
    for (; *a && *b; ++a, ++b)
    {
        if (FoldAscii(*a) != FoldAscii(*b))
            return false;
    }
    return *a == *b;
}
} // namespace

void QTE_LinkEntityTargets(MiniVector<QTE_EntityNode*>& nodes, QTE_EntityGraphCanvas* canvas,
                           QTE_Document& document)
{
    std::vector<QTE_Entity*> others;
    for (QTE_SelectableObject* object : document.m_Objects)
    {
        if (object->Classify() == SO_ENTITY)
            others.push_back(static_cast<QTE_Entity*>(object));
    }

    std::vector<QTE_EntityNode*> found;
    // The count is taken before any node is appended, so nodes reached here are not searched in
    // this call.
    const uint32_t shown = nodes.count;
    for (uint32_t n = 0; n < shown; ++n)
    {
        QTE_EntityNode* node = nodes[n];
        const QTE_Entity* source = node->entity;
        // The output count bounds the key index too, because a socket is needed for every key
        // linked.
        for (uint32_t j = 0; j < source->m_Keys.count && j < node->outputs.count; ++j)
        {
            if (!HasType(source->m_Keys[j], PT_TARGET_DESTINATION))
                continue;
            for (QTE_Entity* target : others)
            {
                if (target == source)
                    continue;
                QTE_EntityNode* targetNode = target->m_pNode;
                // Likewise, the target's key index stays within its node's input sockets.
                for (uint32_t k = 0; k < target->m_Keys.count && k < targetNode->inputs.count; ++k)
                {
                    if (!HasType(target->m_Keys[k], PT_TARGET_SOURCE) ||
                        !EqualFoldingAscii(source->m_Keys[j].value, target->m_Keys[k].value))
                        continue;
                    node->outputs[j]->links.push_back(targetNode->inputs[k]);
                    // A target reached through several keys or sources is appended only once.
                    if (std::find(found.begin(), found.end(), targetNode) == found.end())
                        found.push_back(targetNode);
                }
            }
        }
    }
    for (QTE_EntityNode* node : found)
    {
        // Reached nodes are placed at their entities' origins and bound to this canvas.
        node->Place(canvas);
        nodes.push_back(node);
    }
}
