#pragma once

class QTE_Document;
class QTE_Entity;

// What entities need of the shell's entity properties window. The shell fills it at start-up with
// QTE_SetEntityEditorServices; until then, and in tests, there is no properties window.
class QTE_EntityEditorServices
{
public:
    virtual ~QTE_EntityEditorServices() = default;

    // The entity properties window is shown.
    virtual bool PropertiesWindowVisible() const;
    // Binds the properties window to the entity and selects its class, without showing the window.
    virtual void LoadEntity(QTE_Entity* entity);
    // Fills the window's class box with the game's classes of that kind (CK_* value), worldspawn left out.
    virtual void FillClassList(int kind);
    // Binds the window to the entity, selects its class and shows the window non-modally.
    virtual void ShowForEntity(QTE_Entity* entity);
    // Binds the window to a new brush entity that has no class yet and shows it modally with the solid
    // classes listed, until the user closes it; the class chosen there is the entity's.
    virtual void ChooseClassOfNewEntity(QTE_Entity* entity);
    // Edits the world entity modally, the class box fixed to "worldspawn".
    virtual void ShowMapProperties(QTE_Entity* world);
    // The entity is leaving its document: a window holding it lets go of it without writing to it.
    virtual void ForgetEntity(QTE_Entity* entity);
    // A step of the document's history was done, undone or redone: a window showing one of its entities
    // shows it as the map now holds it.
    virtual void HistoryChanged(QTE_Document* document);
    // The modal dialog shown when the brush-entity command meets brushes of existing brush entities.
    virtual void ShowMultipleEntitiesDialog();
};

// Null restores the base services.
void QTE_SetEntityEditorServices(QTE_EntityEditorServices* services);
QTE_EntityEditorServices* QTE_GetEntityEditorServices();
