#include "ui/QteEntityGraphEditor.h"

TQteEntityGraphEditor* qteEntityGraphEditor = nullptr;

TQteEntityGraphEditor::TQteEntityGraphEditor(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteEntityGraphEditor");
    qteEntityGraphEditor = this;
}

TQteEntityGraphEditor::~TQteEntityGraphEditor()
{
    if (qteEntityGraphEditor == this)
        qteEntityGraphEditor = nullptr;
}

void TQteEntityGraphEditor::LoadEntities(const std::vector<QTE_SelectableObject*>& objects)
{
    loadedObjects = objects;
}
