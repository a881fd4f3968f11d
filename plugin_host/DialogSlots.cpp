/*
 * Serves the plug-in dialog slots. SelectList turns the request's fixed-size names and filter into
 * strings and runs the list window. It then copies each distinct name that fits into a calloc'd
 * array, which the plug-in gives back through QTE_pApi_Free. RunFileDialog asks the prompt service
 * for a path and copies it into the one static buffer only when it fits with its zero.
 */
#include "plugin_host/DialogSlots.h"

#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "plugin_host/NameList.h"
#include "plugin_host/PluginListDialogs.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The one result buffer of both file dialog slots.
char g_szDialogPath[sizeof(qte_list_name_t)];

// A text field of a plug-in's record, which may lack its terminating zero.
std::string FieldText(const char* field, size_t size)
{
    // strnlen stops at size, so a field filled to its end without a zero gives exactly size
    // characters.
    return std::string(field, strnlen(field, size));
}

void SelectList(qte_select_list_request_s* request, bool folders, const char* caller)
{
    // A null request writes nothing back.
    if (!request)
        return;
    std::vector<std::string> names;
    if (request->initialNames)
        for (int32_t i = 0; i < request->initialCount; ++i)
            names.push_back(FieldText(request->initialNames[i], sizeof(qte_list_name_t)));

    std::string filter;
    if (!folders)
    {
        const qte_file_filter_s& f = request->filter;
        // For example, description Maps and pattern *.map give "Maps|*.map".
        filter =
            FieldText(f.description, sizeof(f.description)) + "|" + FieldText(f.pattern, sizeof(f.pattern));
    }
    const std::vector<std::string> listed = QTE_GetPluginListDialogs().SelectList(
        folders, request->caption ? request->caption : "", request->prompt ? request->prompt : "",
        folders ? nullptr : filter.c_str(), names);

    // Room for every line; equal names are copied once.
    auto* result =
        static_cast<qte_list_name_t*>(calloc(listed.size() ? listed.size() : 1, sizeof(qte_list_name_t)));
    int32_t copied = 0;
    for (const std::string& name : listed)
    {
        // A name of 255 bytes still fits with its zero; 256 or more is skipped, since a cut name
        // would name another path.
        if (name.size() >= sizeof(qte_list_name_t))
        {
            QTE_Printf("%s(): имя длиннее %zu байт пропущено: %.64s...", caller, sizeof(qte_list_name_t) - 1,
                       name.c_str());
            continue;
        }
        // Only the entries copied so far are searched, never the zeroed rest of the array.
        if (QTE_FindInNameList(result, name.c_str(), copied) >= 0)
            continue;
        // size() + 1 copies the terminating zero too.
        memcpy(result[copied++], name.c_str(), name.size() + 1);
    }
    request->names = result;
    // copied can be less than the number of lines; the array keeps its full allocated size.
    request->nameCount = copied;
}

const char* RunFileDialog(bool save, const char* filter, const char* caller)
{
    std::string path;
    QTE_PromptService& prompts = QTE_GetPromptService();
    // A false answer from the prompt service means cancelled.
    if (!(save ? prompts.SaveFile(filter ? filter : "", path) : prompts.OpenFile(filter ? filter : "", path)))
        return nullptr;
    if (path.size() >= sizeof(g_szDialogPath))
    {
        QTE_Printf("%s(): путь длиннее %zu байт не принят: %.64s...", caller, sizeof(g_szDialogPath) - 1,
                   path.c_str());
        return nullptr;
    }
    // This overwrites the previous result, so a pointer returned earlier now reads the new path.
    memcpy(g_szDialogPath, path.c_str(), path.size() + 1);
    return g_szDialogPath;
}
} // namespace

void QTE_pApi_SelectDirectories(qte_select_list_request_s* request)
{
    SelectList(request, true, "QTE_pApi_SelectDirectories");
}

void QTE_pApi_SelectFiles(qte_select_list_request_s* request)
{
    SelectList(request, false, "QTE_pApi_SelectFiles");
}

int32_t QTE_pApi_SelectFilesCategorized(qte_select_categorized_request_s* request)
{
    // A null request answers 0 without opening the window.
    return request ? QTE_GetPluginListDialogs().SelectCategorized(request) : 0;
}

void QTE_pApi_Free(void* memory)
{
    free(memory);
}

const char* QTE_pApi_OpenFileDialog(const char* filter)
{
    return RunFileDialog(false, filter, "QTE_pApi_OpenFileDialog");
}

const char* QTE_pApi_SaveFileDialog(const char* filter)
{
    return RunFileDialog(true, filter, "QTE_pApi_SaveFileDialog");
}
