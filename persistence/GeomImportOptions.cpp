/*
 * Hands out the geometry import options: the record is zeroed and given the defaults, then an
 * installed dialog, if any, fills it over them.
 */
#include "persistence/GeomImportOptions.h"

#include "core/common/BoundedCopy.h"

namespace
{
QTE_GeomImportOptionsDialog g_Dialog = nullptr;
}

void QTE_SetGeomImportOptionsDialog(QTE_GeomImportOptionsDialog dialog)
{
    g_Dialog = dialog;
}

void QTE_GetGeomImportOptions(qte_geom_import_options_s* options)
{
    *options = {};
    QTE_BoundedCopy(options->texture, sizeof(options->texture), "NULL");
    options->height = 4.0f;
    options->scale = 1.0f;
    if (g_Dialog)
        g_Dialog(options);
}
