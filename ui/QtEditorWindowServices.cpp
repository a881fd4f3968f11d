#include "ui/QtEditorWindowServices.h"

#include "ui/QteScaleForm.h"

bool QTE_QtEditorWindowServices::ScaleFormVisible() const
{
    return qteScaleForm && qteScaleForm->isVisible();
}

float QTE_QtEditorWindowServices::RunScaleForm()
{
    return qteScaleForm ? qteScaleForm->Execute() : 1.0f;
}
