#pragma once

#include "plugin_host/PluginLists.h"
#include "ui/FormPlacement.h"

#include <atomic>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class QTE_HotkeyGroupTree;
class QTE_HotkeyKeyTable;
class TQTEColorEdit;
struct qte_game_cfg_s;

// The editor's settings window. Its creation loads the game configurations, so the configuration list
// exists from start-up on; while it is shown, plug-ins asking for the current configuration get the one
// chosen in its configuration box. It has no OK or Cancel: closing it, by any means, stores every option
// control and writes editor.cfg.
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

    QWidget* tsView;
    QTabWidget* pcView;
    QWidget* tsMain;
    QCheckBox* cb3DGrid;
    QCheckBox* cb2DGrid;
    QCheckBox* cbSmoothGrid;
    QComboBox* cbGridSmoothMode;
    QCheckBox* cbHideSmallGrid;
    TQTEColorEdit* cpAxisColor;
    TQTEColorEdit* cpMainColor;
    TQTEColorEdit* cp64thColor;
    TQTEColorEdit* cp1024thColor;
    QCheckBox* cbHighlihtCustom;
    QLineEdit* edCustomiHighlight;
    TQTEColorEdit* cpCustomHL;
    QCheckBox* cbShowGridOnBrushes;
    QSlider* tbFov;
    QLabel* lbFovValue;
    QLineEdit* edRenderDistance;
    QSlider* tbMouseSensivity;
    QLineEdit* edMouseSensivity;
    QLineEdit* edMinCullTreeNodeSize;
    QLineEdit* edCullTreeMeshDepth;
    QComboBox* cbRenderMethod;
    QCheckBox* cbFilterTextures;
    QWidget* tsOthers;
    TQTEColorEdit* cpViewportBackground3D;
    TQTEColorEdit* cpViewportBackground2D;
    TQTEColorEdit* cpPointEntToolColors;
    TQTEColorEdit* cpDebugConsoleBG;
    TQTEColorEdit* cpDebugConsoleFG;
    QListWidget* cbBrushWMColors;
    QPushButton* btAddWMColor;
    QPushButton* btRemoveWMColor;
    QPushButton* btDefaults;
    QCheckBox* cbShowWMBrushVerts;
    QCheckBox* cbShowWMBrushCenters;
    QCheckBox* cbContrastBrushes;

    QWidget* tsHotKeys;
    QTE_HotkeyGroupTree* tvKeysCats;
    QTE_HotkeyKeyTable* vlKeys;
    QPushButton* btStandartHotkeys;
    QPushButton* btResetKey;

    QWidget* tsPlugins;
    QTableWidget* sgPluginsList;
    QPushButton* btConfigPlugin;

    QWidget* tsGeneral;
    QCheckBox* cbSelectByHandles;
    QCheckBox* cbAutoSelect;
    QCheckBox* cbTextureLocking;
    QCheckBox* cbIgnoreGroups;
    QCheckBox* cbUseNegativeSelectionMask;
    QCheckBox* cbAutoCreateBrushes;
    QCheckBox* cbShowStartupScreen;
    QCheckBox* cbRemindAboutEmptyMap;
    QCheckBox* cbUseAutoUICompact;
    QCheckBox* cbCheckForUpdates;
    QLineEdit* edDefaultUpdateURL;
    QCheckBox* cbUseProxyServer;
    QLineEdit* edProxyAdress;
    QComboBox* cbDefaultTexturePlugin;
    QComboBox* cbDefaultExportPlugin;
    QComboBox* cbDefaultRenderPlugin;
    QComboBox* cbDefaultGameSim;
    QLineEdit* edTerrainToolResolution;

    // Set by every change the running editor cannot take over; cleared at every showing, and closing
    // with it set asks for a restart.
    bool restartNeeded = false;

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

    // Refills the configuration box from the configuration list and chooses the last configuration.
    void FillGameConfigs();
    void cbGameCfgChange();
    // Fills the page from the configuration, after repairing its defaults in memory: a world size of 0,
    // a texture scale below 0.0001 or a lightmap scale below 1.
    void ShowGameConfig(qte_game_cfg_s* config);
    // Every control acting on a configuration disabled and every field empty: no configuration is left.
    void ShowNoGameConfig();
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

    void FormShow();
    // False, with the window to stay open, when a control's text could not be read back.
    bool FormClose();
    void OptionsToControls();
    // Stops at the first whole-number field that does not convert, after showing the conversion error;
    // the options read before it stay changed.
    bool ControlsToOptions();

    void tbFovChange();
    void tbMouseSensivityChange();
    void edMouseSensivityChange();
    void btAddWMColorClick();
    void btRemoveWMColorClick();
    void cbBrushWMColorsDblClick();
    void btDefaultsClick();

    // The texture, export, render and game-simulation plug-ins as the default plug-in boxes' lists.
    void FillDefaultPluginBoxes();

    // One row per loaded plug-in, in load order, with "Да" under each thing it can do.
    void FillPluginGrid();
    void btConfigPluginClick();

    // The key-state tracking and chord capture of the hotkeys page; true eats the event.
    bool EventsMessage(QEvent* event);
    void tvKeysCatsClick();
    void btResetKeyClick();
    void btStandartHotkeysClick();

    // What the plug-in host asks; plug-ins ask from the initialization thread too, so these never touch
    // the widgets. The index is into the configuration list, -1 while nothing is chosen.
    bool IsShown() const { return m_bShown; }
    int ChosenGameConfigIndex() const { return m_iChosenConfig; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateGameConfigPage();
    // The window's two file dialogs, for the game executable and for FGD files: false when cancelled,
    // otherwise the chosen path.
    static bool ODExePath(std::string& path);
    static bool ODFGD(std::string& path);
    // The configuration the box has chosen; null without one.
    qte_game_cfg_s* ChosenGameConfig() const;
    // A plug-in's settings from the page; a change asks for a restart.
    void ConfigurePluginOf(const QComboBox* box, const TPluginList& plugins);
    void BuildGameConfigsPage();
    // Reads configs/*.cfg into the configuration list, which this window's box shows from then on.
    void LoadGameConfigs();
    void ForgetGameConfigs();
    void BuildViewPage();
    void BuildHotKeysPage();
    void BuildPluginsPage();
    void BuildGeneralPage();

    std::atomic<bool> m_bShown = false;
    std::atomic<int> m_iChosenConfig = -1;
    // 1 while the key of that virtual-key code is held, as this window has seen it.
    uint8_t m_KeyStates[256] = {};
};

extern TQteConfigForm* qteConfigForm;
