#pragma once

#include "ui/FormPlacement.h"

#include <QString>

// Browses and plays the game's sounds for an entity key.
class TQteSoundBrowser : public QTE_CentredDialog
{
public:
    explicit TQteSoundBrowser(QWidget* mainForm = nullptr);
    ~TQteSoundBrowser() override;

    // True when the user chose a file, which chosenPath then holds.
    bool Choose();

    QString chosenPath;
};

extern TQteSoundBrowser* qteSoundBrowser;
