#pragma once

#include "plugin_host/PluginListDialogs.h"

// The list windows plug-ins ask for, as the editor's forms: the folder list, the file list and the
// per-configuration list. Before the forms exist (and after they are gone) a request is answered as by
// a user who closes the window at once.
class QTE_QtPluginListDialogs : public QTE_PluginListDialogs
{
public:
    std::vector<std::string> SelectList(bool folders, const char* caption, const char* prompt,
                                        const char* filter, const std::vector<std::string>& names) override;
    int SelectCategorized(qte_select_categorized_request_s* request) override;
};
