#pragma once

#include "document/EntityEditorServices.h"

// The entity windows of the shell as entities reach them; the main window installs it while it exists.
// What it does not override keeps the base's behaviour.
class QTE_QtEntityEditorServices : public QTE_EntityEditorServices
{
public:
    // The entity properties window (qteObjectPropsWnd), while it exists.
    bool PropertiesWindowVisible() const override;
    void LoadEntity(QTE_Entity* entity) override;
    void FillClassList(int kind) override;
    void ShowForEntity(QTE_Entity* entity) override;
    void ChooseClassOfNewEntity(QTE_Entity* entity) override;
    void ShowMapProperties(QTE_Entity* world) override;
    void ForgetEntity(QTE_Entity* entity) override;
    void HistoryChanged(QTE_Document* document) override;
    // The entity-creation notice, modally.
    void ShowMultipleEntitiesDialog() override;
};
