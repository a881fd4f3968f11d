// Placing point entities and the entities' animation step.
#include "document/Document.h"

#include "document/ClassDescriptors.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"

// Creates a point entity from the FGD loader's class, or with a 32-unit box when the class is
// unknown, and returns null when there is no loader. A known class's colour is set only after
// AddEntity.
QTE_Entity* QTE_Document::CreatePointEntity(const char* className, const Vector& position)
{
    if (!m_pFGDLoader)
        return nullptr;
    auto* entity = new QTE_Entity;
    QTE_ObjectClassDescriptor* objectClass = m_pFGDLoader->FindClass(className);
    if (objectClass)
    {
        entity->SetClass(objectClass, QTE_Entity::AddedKeys::DEFAULT);
    }
    else
    {
        entity->m_Bounds = {3, Vector(-16, -16, -16), Vector(16, 16, 16)};
    }
    entity->SetOrigin(position);
    AddEntity(entity);
    // Adding gave it a document colour.
    if (objectClass)
        entity->SetColor(objectClass->m_vColor);
    return entity;
}

void QTE_Document::AdvanceEntityAnimations()
{
    // The step follows m_fFrameTime from RenderFrame: a rate of 10 over a 0.1 frame time adds one
    // frame.
    for (QTE_Entity* entity : m_Entities)
        entity->m_Render.frame += entity->m_Render.frameRate * m_fFrameTime;
}
