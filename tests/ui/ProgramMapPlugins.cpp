/*
 * Links the built map-format plug-in libraries into a test's program folder and loads them through
 * the host. It also finds menu items by caption for tests that drive those plug-ins' entries.
 */
#include "tests/ui/ProgramMapPlugins.h"

#include "BuildPaths.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLoader.h"

#include <QAction>
#include <QMenu>

#include <filesystem>
#include <gtest/gtest.h>

void LoadProgramMapPlugins(const std::string& programFolder)
{
    const std::filesystem::path plugins = std::filesystem::path(programFolder) / "plugins";
    // create_directories accepts an existing folder, but create_symlink throws when a link already
    // exists, so each folder can be prepared only once.
    std::filesystem::create_directories(plugins);
    for (const char* name : {"Dostrel", "Morvi", "Kelbor", "Sarvin", "Tessik"})
    {
        const std::string library = std::string(name) + ".so";
        std::filesystem::create_symlink(std::filesystem::path(QTE_PROGRAM_DIR) / "plugins" / library,
                                        plugins / library);
    }
    QTE_FillPluginApi();
    QTE_LoadAllPlugins();
}

QAction* MenuItemNamed(const QMenu* menu, const char* caption)
{
    for (QAction* action : menu->actions())
    {
        if (action->text() == QString::fromUtf8(caption))
            return action;
    }
    ADD_FAILURE() << "no menu item " << caption;
    return nullptr;
}
