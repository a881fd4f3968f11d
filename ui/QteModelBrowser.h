#pragma once

#include "ui/FormPlacement.h"

#include <QString>

// Browses the game's models for an entity key.
class TQteModelBrowser : public QTE_CentredDialog
{
public:
    explicit TQteModelBrowser(QWidget* mainForm = nullptr);
    ~TQteModelBrowser() override;

    // The chosen model's path; empty when none was chosen.
    QString Choose();
};

extern TQteModelBrowser* qteModelBrowser;
