#pragma once

#include "document/EntityEditorServices.h"

// The entity windows of the shell as entities reach them; installed at start-up. What it does not
// override yet keeps the base's behaviour.
class QTE_QtEntityEditorServices : public QTE_EntityEditorServices
{
public:
    // The entity-creation notice, modally.
    void ShowMultipleEntitiesDialog() override;
};
