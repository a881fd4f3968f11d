#pragma once

class QTE_Entity;
class QTE_EntityNode;

// What entities need of the shell's entity windows: the entity graph editor's nodes and the entity
// properties window. The shell fills it at start-up with QTE_SetEntityEditorServices; until then, and
// in tests, the base makes plain nodes and there is no properties window.
class QTE_EntityEditorServices
{
public:
    virtual ~QTE_EntityEditorServices() = default;

    // The graph node of a new entity, owned by the entity.
    virtual QTE_EntityNode* CreateEntityNode(QTE_Entity* entity);
    // The entity properties window is shown.
    virtual bool PropertiesWindowVisible() const;
    // Binds the properties window to the entity and selects its class, without showing the window.
    virtual void LoadEntity(QTE_Entity* entity);
};

// Null restores the base services.
void QTE_SetEntityEditorServices(QTE_EntityEditorServices* services);
QTE_EntityEditorServices* QTE_GetEntityEditorServices();
