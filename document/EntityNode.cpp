#include "document/EntityNode.h"

#include "document/Entity.h"

QTE_EntityNode::QTE_EntityNode(QTE_Entity* entity) : m_pEntity(entity)
{
    RebuildSockets();
}

void QTE_EntityNode::RebuildSockets()
{
    m_uSocketCount = m_pEntity->m_Keys.count;
}
