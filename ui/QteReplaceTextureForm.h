#pragma once

#include "ui/FormPlacement.h"

// Replaces one texture by another on every brush face of the active document, or selects the faces
// that carry it.
class TQteReplaceTextureForm : public QTE_CentredDialog
{
public:
    explicit TQteReplaceTextureForm(QWidget* mainForm = nullptr);
    ~TQteReplaceTextureForm() override;
};

extern TQteReplaceTextureForm* qteReplaceTextureForm;
