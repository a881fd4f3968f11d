#pragma once

#include <cstdint>

// How single polygons of an imported map become solids: each is extruded into a pyramid. Filled by
// the "Импорт сложной геометрии" dialog once per load.
struct qte_geom_import_options_s
{
    // The pyramid sides' texture.
    char texture[256];
    float height;
    uint8_t swapYZ;
    uint8_t reverseOrder;
    float scale;
};

// The dialog's GetOptions: fills the caller's record. Installed by the user interface.
using QTE_GeomImportOptionsDialog = void (*)(qte_geom_import_options_s* options);

// Null uninstalls; without a dialog the options are the dialog's defaults for empty fields: texture
// "NULL", height 4, no swap, no reversal, scale 1.
void QTE_SetGeomImportOptionsDialog(QTE_GeomImportOptionsDialog dialog);
// What the dialog (or the defaults) answers.
void QTE_GetGeomImportOptions(qte_geom_import_options_s* options);
