#pragma once

#include "ui/FormPlacement.h"

#include <vector>

class QTE_SelectableObject;

// Shows the entities of a list as nodes linked by their targets.
class TQteEntityGraphEditor : public QTE_CentredDialog
{
public:
    explicit TQteEntityGraphEditor(QWidget* mainForm = nullptr);
    ~TQteEntityGraphEditor() override;

    // Takes the objects whose entities become the graph's nodes.
    void LoadEntities(const std::vector<QTE_SelectableObject*>& objects);

    // The list of the last LoadEntities.
    std::vector<QTE_SelectableObject*> loadedObjects;
};

extern TQteEntityGraphEditor* qteEntityGraphEditor;
