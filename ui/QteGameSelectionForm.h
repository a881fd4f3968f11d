#pragma once

#include "ui/FormPlacement.h"

class QListWidget;
class QPushButton;
class QTE_Game;

// The choice of game for a new map: one entry per game of the game list, the first chosen when shown.
class TQteGameSelectionForm : public QTE_CentredDialog
{
public:
    explicit TQteGameSelectionForm(QWidget* mainForm = nullptr);
    ~TQteGameSelectionForm() override;

    QListWidget* lsbGames;
    QPushButton* btOk;
    // Hidden: "Не создавать карту".
    QPushButton* btCancel;
    // The game to build the new map for; null means no map.
    QTE_Game* m_pChosenGame = nullptr;

    // Shows the form modally and answers the chosen game.
    QTE_Game* Execute();
    void FormShow();
    void lsbGamesClick();
    void btOkClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TQteGameSelectionForm* qteGameSelectionForm;
