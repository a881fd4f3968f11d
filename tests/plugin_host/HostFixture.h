#pragma once

#include "core/PromptService.h"
#include "plugin_host/PluginHostShell.h"
#include "plugin_host/PluginListDialogs.h"
#include "plugins/plugin_api/SelectRequests.h"

#include <string>
#include <vector>

class QTE_Document;
struct qte_game_cfg_s;

// A zeroed game configuration of that file name.
qte_game_cfg_s NamedGameConfig(const char* fileName);

// The list windows as a user answers them in a test: the lines the list holds when it closes. Records
// what the window was shown with.
struct ScriptedListDialogs : QTE_PluginListDialogs
{
    std::vector<std::string> answer;
    int categorizedAnswer = 0;
    bool shownFolders = false;
    std::string shownCaption, shownPrompt, shownFilter;
    std::vector<std::string> shownNames;
    qte_select_categorized_request_s* shownRequest = nullptr;

    ScriptedListDialogs() { QTE_SetPluginListDialogs(this); }
    ~ScriptedListDialogs() override { QTE_SetPluginListDialogs(nullptr); }
    std::vector<std::string> SelectList(bool folders, const char* caption, const char* prompt,
                                        const char* filter, const std::vector<std::string>& names) override;
    int SelectCategorized(qte_select_categorized_request_s* request) override;
};

// The open and save dialogs as a test answers them: cancelled, or the path.
struct ScriptedPrompts : QTE_PromptService
{
    bool confirm = true;
    std::string path;
    std::string shownFilter;
    std::vector<std::string> shownDialogs; // "open" or "save", in order

    ScriptedPrompts() { QTE_SetPromptService(this); }
    ~ScriptedPrompts() override { QTE_SetPromptService(nullptr); }
    bool OpenFile(const char* filter, std::string& chosen, int /*filterIndex*/) override
    {
        return Answer("open", filter, chosen);
    }
    bool SaveFile(const char* filter, std::string& chosen) override { return Answer("save", filter, chosen); }

private:
    bool Answer(const char* dialog, const char* filter, std::string& chosen);
};

// The windows and views as a test sets them.
struct ScriptedShell : QTE_PluginHostShell
{
    bool settingsVisible = false;
    int settingsIndex = -1;
    bool modelBrowserVisible = false;
    re_camera_s modelBrowserCamera{};
    float modelBrowserState[2] = {};
    // Every viewport answers with these.
    float viewVectors[12] = {};
    float viewportTimes[2] = {};

    ScriptedShell() { QTE_SetPluginHostShell(this); }
    ~ScriptedShell() override { QTE_SetPluginHostShell(nullptr); }
    bool IsSettingsWindowVisible() const override { return settingsVisible; }
    int SettingsGameConfigIndex() const override { return settingsIndex; }
    bool IsModelBrowserVisible() const override { return modelBrowserVisible; }
    const re_camera_s* ModelBrowserCamera() const override { return &modelBrowserCamera; }
    void ModelBrowserViewState(float* first, float* second) const override;
    const void* ViewportViewVectors(QTE_DocumentViewport*) const override { return viewVectors; }
    void ViewportTimes(QTE_DocumentViewport*, float* frameTime, float* time) const override;
};

// Makes the document the active one for the lifetime of the object; null for none.
class ActiveDocumentScope
{
public:
    explicit ActiveDocumentScope(QTE_Document* document);
    ~ActiveDocumentScope();
    ActiveDocumentScope(const ActiveDocumentScope&) = delete;
    ActiveDocumentScope& operator=(const ActiveDocumentScope&) = delete;
};
