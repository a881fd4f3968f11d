#pragma once

#include "ui/FormPlacement.h"

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The start-up screen: shown modally once after start-up when no map was named on the command line;
// offers a new map, an open map, the settings or one of the recent maps, and can be switched off for
// later starts. Borderless, centred; closing it by any way copies the check box into the options.
class TQteStartupScreen : public QTE_CentredDialog
{
public:
    explicit TQteStartupScreen(QWidget* mainForm = nullptr);
    ~TQteStartupScreen() override;

    // The program's own picture filling the screen, under the white texts.
    QLabel* imBackground;
    QLabel* lbChooseAction;
    QPushButton* btCreateNewMap;
    QPushButton* btLoadOldMap;
    QPushButton* btSetupEditor;
    QLabel* lbRecentMaps;
    QListWidget* lbMRU;
    QCheckBox* cbShowThisAgain;
    QLabel* lbShowThisAgain;
    QPushButton* btClosewindow;

    // The main window's commands run once the screen has closed: New, Open and the settings window
    // shown modally. One left empty does nothing.
    std::function<void()> m_CreateNewMap;
    std::function<void()> m_OpenMap;
    std::function<void()> m_SetupEditor;

    void FormShow();
    void FormClose();
    void btCreateNewMapClick();
    void btLoadOldMapClick();
    void btSetupEditorClick();
    void btClosewindowClick();
    void lbMRUDblClick();

    // Every way of closing ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes and hides the screen, then runs the command.
    void CloseAndRun(const std::function<void()>& command);
};

extern TQteStartupScreen* qteStartupScreen;
