/*
 * Forwards entity requests to the shell's entity properties window and to the multiple-entities
 * notice. Every method first checks that its global window pointer is set. So before the windows
 * exist, or after they are gone, a call does nothing and the visibility query answers false.
 */
#include "ui/QtEntityEditorServices.h"

#include "ui/QteMultipleEntsSelDialog.h"
#include "ui/QteObjectPropsWnd.h"

bool QTE_QtEntityEditorServices::PropertiesWindowVisible() const
{
    return qteObjectPropsWnd && qteObjectPropsWnd->isVisible();
}

void QTE_QtEntityEditorServices::LoadEntity(QTE_Entity* entity)
{
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->LoadEntity(entity);
}

void QTE_QtEntityEditorServices::FillClassList(int kind)
{
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->FillClassList(kind);
}

void QTE_QtEntityEditorServices::ShowForEntity(QTE_Entity* entity)
{
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->ShowForEntity(entity);
}

void QTE_QtEntityEditorServices::ChooseClassOfNewEntity(QTE_Entity* entity)
{
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->ChooseClassOfNewEntity(entity);
}

void QTE_QtEntityEditorServices::ShowMapProperties(QTE_Entity* world)
{
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->ShowMapProperties(world);
}

void QTE_QtEntityEditorServices::ForgetEntity(QTE_Entity* entity)
{
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->ForgetEntity(entity);
}

void QTE_QtEntityEditorServices::HistoryChanged(QTE_Document* document)
{
    if (qteObjectPropsWnd)
        qteObjectPropsWnd->HistoryChanged(document);
}

void QTE_QtEntityEditorServices::ShowMultipleEntitiesDialog()
{
    // exec runs the dialog modally: the call returns only after the user closes it.
    if (qteMultipleEntsSelDialog)
        qteMultipleEntsSelDialog->exec();
}
