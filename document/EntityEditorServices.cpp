/*
 * Holds the single entity-editor services object in use. A base instance whose methods do nothing
 * and report no visible window serves until the shell installs its own with
 * QTE_SetEntityEditorServices.
 */
#include "document/EntityEditorServices.h"

namespace
{
QTE_EntityEditorServices g_baseServices;
QTE_EntityEditorServices* g_services = &g_baseServices;
} // namespace

bool QTE_EntityEditorServices::PropertiesWindowVisible() const
{
    return false;
}

void QTE_EntityEditorServices::LoadEntity(QTE_Entity*) {}

void QTE_EntityEditorServices::FillClassList(int) {}

void QTE_EntityEditorServices::ShowForEntity(QTE_Entity*) {}

void QTE_EntityEditorServices::ChooseClassOfNewEntity(QTE_Entity*) {}

void QTE_EntityEditorServices::ShowMapProperties(QTE_Entity*) {}

void QTE_EntityEditorServices::ForgetEntity(QTE_Entity*) {}

void QTE_EntityEditorServices::HistoryChanged(QTE_Document*) {}

void QTE_EntityEditorServices::ShowMultipleEntitiesDialog() {}

void QTE_SetEntityEditorServices(QTE_EntityEditorServices* services)
{
    // Null falls back to the base instance, so QTE_GetEntityEditorServices never returns null.
    g_services = services ? services : &g_baseServices;
}

QTE_EntityEditorServices* QTE_GetEntityEditorServices()
{
    return g_services;
}
