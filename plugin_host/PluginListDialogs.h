#pragma once

#include <string>
#include <vector>

struct qte_select_categorized_request_s;

// The modal list windows plug-ins ask for through the host table: the folder-list window, the file-list
// window and the per-configuration window. The user interface installs its forms at start-up; tests
// install scripted answers. Until then the base answers as a user who closes each window at once.
class QTE_PluginListDialogs
{
public:
    virtual ~QTE_PluginListDialogs() = default;

    // Shows the folder-list window (folders true) or the file-list window, filled with names, with the
    // caption and the prompt; filter is the file-list window's add dialog filter ("description|pattern"),
    // null for folders. The windows have no cancel: the answer is what the list holds when it closes.
    virtual std::vector<std::string> SelectList(bool folders, const char* caption, const char* prompt,
                                                const char* filter, const std::vector<std::string>& names);
    // The per-configuration window over the request; it rebuilds the request's configuration entries in
    // place and answers its row count.
    virtual int SelectCategorized(qte_select_categorized_request_s* request);
};

// Null restores the base.
void QTE_SetPluginListDialogs(QTE_PluginListDialogs* dialogs);
QTE_PluginListDialogs& QTE_GetPluginListDialogs();
