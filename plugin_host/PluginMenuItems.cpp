#include "plugin_host/PluginMenuItems.h"

#include "core/ActiveDocument.h"
#include "core/MenuNode.h"
#include "core/PromptService.h"
#include "document/Document.h"
#include "document/DocumentOpenShell.h"
#include "document/GuiThreadCalls.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginHostShell.h"
#include "plugin_host/SerializePlugin.h"
#include "plugins/plugin_api/FileFilter.h"

#include <cstring>
#include <string>

namespace
{
std::string ShortFormatName(QTE_BasicPlugin* plugin)
{
    char name[QTE_PLUGIN_TEXT_SIZE];
    QTE_ReadPluginText(reinterpret_cast<Plugin_GetShortFormatNameFn>(
                           QTE_FindPluginEntry(plugin->m_hModule, "Plugin_GetShortFormatName")),
                       name, "Формат-анонимус");
    return name;
}

void AddMenuItem(QTE_BasicPlugin* plugin, bool exporting)
{
    std::string caption = ShortFormatName(plugin);
    QTE_RegisterSerializer(new QTE_SerializePlugin(plugin));
    QTE_PostToGuiThread(
        [plugin, exporting, caption = std::move(caption)]
        {
            const QTE_PluginHostShell& shell = QTE_GetPluginHostShell();
            QTE_MenuNode* menu = exporting ? shell.ExportMenu() : shell.ImportMenu();
            if (!menu)
                return;
            menu->AddChild(caption.c_str(),
                           [plugin, exporting]
                           {
                               if (exporting)
                                   QTE_ExportThroughPlugin(plugin);
                               else
                                   QTE_ImportThroughPlugin(plugin);
                           });
        });
}

// The plug-in's first adapter (the export one for a plug-in that saves) and its filter as the dialogs
// take it, "description|pattern", with its pattern; null when no adapter has the plug-in's identity.
QTE_SerializePlugin* FindAdapter(QTE_BasicPlugin* plugin, std::string& filter, std::string& pattern)
{
    auto* adapter = dynamic_cast<QTE_SerializePlugin*>(QTE_FindSerializerByUID(plugin->m_uUID));
    if (!adapter)
        return nullptr;
    const qte_file_filter_s& f = adapter->GetFilter();
    filter = std::string(f.description) + "|" + f.pattern;
    pattern = f.pattern;
    return adapter;
}

// "*.obj" gives ".obj"; a pattern without room for an extension gives nothing.
void AddDefaultExtension(std::string& path, const std::string& pattern)
{
    if (pattern.size() >= 2 && QTE_SerializerMaskOfPath(path.c_str()) == "*")
        path += pattern.substr(1);
}
} // namespace

void QTE_AddExportMenuItem(QTE_BasicPlugin* plugin)
{
    AddMenuItem(plugin, true);
}

void QTE_AddImportMenuItem(QTE_BasicPlugin* plugin)
{
    AddMenuItem(plugin, false);
}

void QTE_ExportThroughPlugin(QTE_BasicPlugin* plugin)
{
    std::string filter, pattern, path;
    QTE_SerializePlugin* adapter = FindAdapter(plugin, filter, pattern);
    QTE_Document* document = QTE_GetActiveDocument();
    if (!adapter || !document || !QTE_GetPromptService().SaveFile(filter.c_str(), path))
        return;
    AddDefaultExtension(path, pattern);
    // An export is no save of the map itself: its modified state stays.
    document->ExportToFile(path.c_str(), adapter);
}

void QTE_ImportThroughPlugin(QTE_BasicPlugin* plugin)
{
    std::string filter, pattern, path;
    QTE_SerializePlugin* adapter = FindAdapter(plugin, filter, pattern);
    if (!adapter || !QTE_GetPromptService().OpenFile(filter.c_str(), path))
        return;
    AddDefaultExtension(path, pattern);
    // Without a new window (no game configuration, or the choice declined) nothing is imported: the
    // active window holds another map. A refused file leaves no empty window behind.
    QTE_OpenInNewWindow(path.c_str(), adapter);
}
