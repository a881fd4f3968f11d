/*
 * Fallback list windows: the given names come back unchanged, as if the window closed at once, and
 * the per-configuration window reports zero rows. A file-local pointer picks the installed
 * implementation and falls back to this base on null.
 */
#include "plugin_host/PluginListDialogs.h"

namespace
{
QTE_PluginListDialogs g_baseDialogs;
QTE_PluginListDialogs* g_dialogs = &g_baseDialogs;
} // namespace

std::vector<std::string> QTE_PluginListDialogs::SelectList(bool, const char*, const char*, const char*,
                                                           const std::vector<std::string>& names)
{
    return names;
}

int QTE_PluginListDialogs::SelectCategorized(qte_select_categorized_request_s*)
{
    return 0;
}

void QTE_SetPluginListDialogs(QTE_PluginListDialogs* dialogs)
{
    g_dialogs = dialogs ? dialogs : &g_baseDialogs;
}

QTE_PluginListDialogs& QTE_GetPluginListDialogs()
{
    return *g_dialogs;
}
