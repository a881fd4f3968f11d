#pragma once

#include "ui/FormPlacement.h"

class QLabel;

// A confirmation form for deleting a configuration, kept with the other forms; deleting asks through
// a message box, so nothing shows it.
class TQteDeleteCfgForm : public QTE_CentredDialog
{
public:
    explicit TQteDeleteCfgForm(QWidget* mainForm = nullptr);
    ~TQteDeleteCfgForm() override;

    // 48 x 48.
    QLabel* imPicture;
};

extern TQteDeleteCfgForm* qteDeleteCfgForm;
