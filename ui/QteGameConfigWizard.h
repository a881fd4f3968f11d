#pragma once

#include "document/GameConfig.h"
#include "ui/FormPlacement.h"

#include <ctime>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTE_FGDLoader;

// Walks the user through a new game configuration in five steps and writes it as a file under
// configs/. The record is the wizard's own: the running editor's list does not take it, so finishing
// ends with the restart question.
class TQteGameConfigWizard : public QTE_CentredDialog
{
public:
    explicit TQteGameConfigWizard(QWidget* mainForm = nullptr);
    ~TQteGameConfigWizard() override;

    QLabel* lbStepCaption;
    // The picture panel at the left.
    QFrame* pnPicture;
    // The program's own picture filling the panel.
    QLabel* imPicture;
    QPushButton* btPrev;
    QPushButton* btNext;
    QPushButton* btDone;
    // Pages "Step1" to "Step5".
    QStackedWidget* nbSteps;

    QLineEdit* edConfigName;
    QLineEdit* edCfgFileName;

    QComboBox* cbTexturesPlugin;
    QComboBox* cbExporterPlugin;
    QComboBox* cbRendererPlugin;
    QComboBox* cbGameSims;
    QPushButton* btSetupTexturePlugin;
    QPushButton* btSetupExporterPlugin;
    QPushButton* btSetupRendererPlugin;
    QPushButton* btSetupGameSimPlugin;

    QLineEdit* edGamePath;
    QPushButton* btBrowseForGamePath;
    QLineEdit* edModName;
    QListWidget* lbFGDFiles;
    QPushButton* btAddFGDFile;
    QPushButton* btRemoveFGDFile;
    QPushButton* btEditFGDFile;

    // Table row i is program row i + 1; the header is the title row.
    QTableWidget* sgBuildPrograms;
    QPushButton* btAddCompiler;
    QPushButton* btDeleteConfig;
    QPushButton* btBrowse;

    QLineEdit* edWorldSize;
    QLineEdit* edDefaultTextureScale;
    QLineEdit* edLightmapScale;
    QComboBox* cbDefBrushEntity;
    QComboBox* cbDefaultPointEntity;

    // 1 to 5.
    int step = 1;
    // The configuration being built, zeroed at every showing.
    qte_game_cfg_s m_Config = {};
    // Set at every showing and by every change of the FGD list: the classes are read at the next entry
    // into step 5.
    bool m_bReadClasses = true;
    // The classes of step 5; released when read again.
    QTE_FGDLoader* m_pClasses = nullptr;
    // The clock whose day (in universal time) picks the programs a showing lists.
    std::time_t (*m_pfnClock)(std::time_t*) = &std::time;

    void FormShow();
    void FormClose();
    void FillPluginLists();
    void Save_Data2Cfg();
    // The page's controls into the configuration record.
    void SaveStep(int page);
    void btNextClick();
    void btPrevClick();
    void btDoneClick();
    void btSetupTexturePluginClick();
    void btSetupExporterPluginClick();
    void btSetupRendererPluginClick();
    void btSetupGameSimPluginClick();
    void btBrowseForGamePathClick();
    void btAddFGDFileClick();
    void btRemoveFGDFileClick();
    void btEditFGDFileClick();
    void btAddCompilerClick();
    void btDeleteConfigClick();
    void btBrowseClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The file dialogs: false when cancelled, otherwise the chosen path.
    static bool odGamePath(std::string& path);
    static bool odFGDPath(std::string& path);
    static bool odCompilerPath(std::string& path);
    void ShowStep();
    void ReadEntityClasses();
    void ReleaseClasses();
};

extern TQteGameConfigWizard* qteGameConfigWizard;
