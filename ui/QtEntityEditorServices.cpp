#include "ui/QtEntityEditorServices.h"

#include "ui/QteMultipleEntsSelDialog.h"

void QTE_QtEntityEditorServices::ShowMultipleEntitiesDialog()
{
    if (qteMultipleEntsSelDialog)
        qteMultipleEntsSelDialog->exec();
}
