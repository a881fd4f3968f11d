#pragma once

#include "ui/FormPlacement.h"

#include <atomic>

class QComboBox;
class QLabel;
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

    // Refills the configuration box from the configuration list and chooses the last configuration.
    void FillGameConfigs();
    void cbGameCfgChange();
    // Repairs the configuration's defaults in memory: a world size of 0, a texture scale below 0.0001 or
    // a lightmap scale below 1.
    void ShowGameConfig(qte_game_cfg_s* config);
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
    std::atomic<bool> m_bShown = false;
    std::atomic<int> m_iChosenConfig = -1;
};

extern TQteConfigForm* qteConfigForm;
