#pragma once

#include "ui/FormPlacement.h"

class QComboBox;
class QLineEdit;
struct qte_game_cfg_s;

// A game configuration's default texture and lightmap scales and default entity classes. No buttons:
// closing the window stores what it shows into the configuration in memory; the settings page writes
// the file with its next apply.
class TQteDefaultGameParamsForm : public QTE_CentredDialog
{
public:
    explicit TQteDefaultGameParamsForm(QWidget* mainForm = nullptr);
    ~TQteDefaultGameParamsForm() override;

    QLineEdit* edDefaultTextScale;
    QLineEdit* edDefaultLMScale;
    QComboBox* cbDefaultPointEntity;
    QComboBox* cbDefaultBrushEntity;

    // Shows the configuration's defaults modally and stores them when the window closes. The scales
    // keep their whole-number part only, and one below 1 becomes 1.
    void EditDefaults(qte_game_cfg_s* config);
};

extern TQteDefaultGameParamsForm* qteDefaultGameParamsForm;
