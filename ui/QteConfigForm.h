#pragma once

#include "plugin_host/PluginLists.h"
#include "ui/FormPlacement.h"

#include <atomic>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
struct qte_game_cfg_s;

// The editor's settings window. Its creation loads the game configurations, so the configuration list
// exists from start-up on; while it is shown, plug-ins asking for the current configuration get the one
// chosen in its configuration box.
class TQteConfigForm : public QTE_CentredDialog
{
public:
    explicit TQteConfigForm(QWidget* mainForm = nullptr);
    ~TQteConfigForm() override;

    QTabWidget* Tabs;
    QWidget* tsGameConfigs;
    QTabWidget* pcGameConfig;
    QWidget* tsGameCFGPlugins;
    QLabel* lbGameCfg;
    QComboBox* cbGameCfg;
    QWidget* tsPlugins;
    QTableWidget* sgPluginsList;

    // The game configuration page: its edits wait for the apply button, except the game executable and
    // the plug-in settings.
    QPushButton* btAddGame;
    QPushButton* btDeleteGameCFG;
    QPushButton* btNewConfigMaster;
    QLineEdit* edWorldSize;
    QLineEdit* edGamePath;
    QPushButton* btGamePath;
    QLineEdit* edModName;
    QLabel* lbMapExporter;
    QComboBox* cbTexturesPlugin;
    QComboBox* cbMapExporter;
    QComboBox* cbRenderEngine;
    QComboBox* cbGameSims;
    QPushButton* btConfigTexturePlugin;
    QPushButton* btConfigMapExporter;
    QPushButton* btConfigRenderer;
    QPushButton* btSetupGameSim;
    QPushButton* btDefaultParams;
    QWidget* tsGameCFGFiles;
    QListWidget* lbFGDPaths;
    QPushButton* btAddFGD;
    QPushButton* btRemoveFGD;
    QPushButton* btEditFGD;
    QGroupBox* gbCompiler;
    // Table row i is program row i + 1; the header is the title row.
    QTableWidget* sgBuildPrograms;
    QPushButton* btAddBuildProgram;
    QPushButton* btRemoveBuildProgram;
    QPushButton* btBrowseForFile;
    QPushButton* btApplyChanges;
    // Set by every change the running editor does not take over; cleared at every showing.
    bool restartNeeded = false;

    // Refills the configuration box from the configuration list and chooses the last configuration.
    void FillGameConfigs();
    void cbGameCfgChange();
    // Fills the page from the configuration, after repairing its defaults in memory: a world size of 0,
    // a texture scale below 0.0001 or a lightmap scale below 1.
    void ShowGameConfig(qte_game_cfg_s* config);
    void DisableGameConfigControls();
    void EnableGameConfigControls();
    // The page as the window shows: the plug-in boxes refilled, the chosen configuration shown.
    void FillGameConfigPluginChoices();
    void ShowChosenGameConfig();
    void UpdateFgdListExtent();
    void btApplyChangesClick();
    void btAddGameClick();
    void btDeleteGameCFGClick();
    void btNewConfigMasterClick();
    // From btGamePath the chosen executable is taken; from the compiler group the choice is ignored.
    void btCSGPathClick(const QObject* sender);
    void btDefaultParamsClick();
    void btAddFGDClick();
    void btRemoveFGDClick();
    void btEditFGDClick();
    void btAddBuildProgramClick();
    void btRemoveBuildProgramClick();
    void btBrowseForFileClick();
    void btConfigTexturePluginClick();
    void btConfigMapExporterClick();
    void btConfigRendererClick();
    void btSetupGameSimClick();

    // One row per loaded plug-in, in load order, with "Да" under each thing it can do.
    void FillPluginGrid();

    // What the plug-in host asks; plug-ins ask from the initialization thread too, so these never touch
    // the widgets. The index is into the configuration list, -1 while nothing is chosen.
    bool IsShown() const { return m_bShown; }
    int ChosenGameConfigIndex() const { return m_iChosenConfig; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateGameConfigPage();
    // The configuration the box has chosen; null without one.
    qte_game_cfg_s* ChosenGameConfig() const;
    // A plug-in's settings from the page; a change asks for a restart.
    void ConfigurePluginOf(const QComboBox* box, const TPluginList& plugins);

    std::atomic<bool> m_bShown = false;
    std::atomic<int> m_iChosenConfig = -1;
};

extern TQteConfigForm* qteConfigForm;
