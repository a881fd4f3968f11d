#pragma once

#include "ui/FormPlacement.h"

struct qte_geom_import_options_s;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Импорт сложной геометрии": how the single polygons of an imported map are made solid. Asked once per
// load; the fields keep what was typed between loads. While it exists it answers the loads' question.
class TQteSetupGeomOptions : public QTE_CentredDialog
{
public:
    explicit TQteSetupGeomOptions(QWidget* mainForm = nullptr);
    ~TQteSetupGeomOptions() override;

    QLineEdit* edPiramidsHeight;
    QLineEdit* edNULLTexture;
    QLineEdit* edScale;
    QCheckBox* cbExchangeYZ;
    QCheckBox* cbExchangeVertexOrder;
    QPushButton* btOk;

    // Shows the form modally, then fills the record from the fields however the form was closed.
    void GetOptions(qte_geom_import_options_s* options);
    void btOkClick();
};

extern TQteSetupGeomOptions* qteSetupGeomOptions;
