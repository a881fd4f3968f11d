/*
 * Implements the test doubles declared in HostFixture.h. The scripted dialogs record what they
 * were shown and return answers the test preset, the shell hands back its fields, and
 * ActiveDocumentScope installs a query for the active document.
 */
#include "tests/plugin_host/HostFixture.h"

#include "core/ActiveDocument.h"
#include "document/GameConfig.h"

#include <cstring>

namespace
{
QTE_Document* g_activeDocument = nullptr;
} // namespace

qte_game_cfg_s NamedGameConfig(const char* fileName)
{
    // Zeroed first, so the file name is the only field set.
    qte_game_cfg_s config{};
    strcpy(config.m_szOriginalFileName, fileName);
    return config;
}

std::vector<std::string> ScriptedListDialogs::SelectList(bool folders, const char* caption,
                                                         const char* prompt, const char* filter,
                                                         const std::vector<std::string>& names)
{
    shownFolders = folders;
    shownCaption = caption;
    shownPrompt = prompt;
    shownFilter = filter ? filter : "<none>";
    shownNames = names;
    return answer;
}

int ScriptedListDialogs::SelectCategorized(qte_select_categorized_request_s* request)
{
    shownRequest = request;
    return categorizedAnswer;
}

bool ScriptedPrompts::Answer(const char* dialog, const char* filter, std::string& chosen)
{
    shownDialogs.emplace_back(dialog);
    shownFilter = filter;
    // The caller's string is written only when the dialog is confirmed. The dialog and its filter
    // are recorded either way.
    if (confirm)
        chosen = path;
    return confirm;
}

void ScriptedShell::ModelBrowserViewState(float* first, float* second) const
{
    *first = modelBrowserState[0];
    *second = modelBrowserState[1];
}

void ScriptedShell::ViewportTimes(QTE_DocumentViewport*, float* frameTime, float* time) const
{
    *frameTime = viewportTimes[0];
    *time = viewportTimes[1];
}

ActiveDocumentScope::ActiveDocumentScope(QTE_Document* document)
{
    g_activeDocument = document;
    QTE_SetActiveDocumentQuery([] { return g_activeDocument; });
}

ActiveDocumentScope::~ActiveDocumentScope()
{
    // Both are cleared so that code run later finds no active document.
    g_activeDocument = nullptr;
    QTE_SetActiveDocumentQuery(nullptr);
}
