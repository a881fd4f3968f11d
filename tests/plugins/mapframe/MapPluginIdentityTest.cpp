#include "core/common/ElfHash.h"
#include "core/common/Windows1251.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/PluginTestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The import-only plug-ins (VMF, RMF) and the import-export ones (Quake, OBJ) as the loader sees them: the
// texts and numbers are stored data (game configurations keep the identity), none has a shutdown, and
// only the import-export ones offer anything to save with.
TEST(MapPluginIdentity, IdentityTextsAndTable)
{
    struct Case
    {
        const char* library;
        bool saves;
        uint32_t uid;
        const char* description;
        const char* caption;
        const char* pattern;
        const char* filterText;
    };
    const Case cases[] = {
        {"Kelbor", false, 106110326, "Импортер Half-Life 2 Vmf",
         "HL2 Valve Map File (*.vmf, только браши и сущности)", "*.vmf", "HL2 Valve Map File"},
        {"Sarvin", false, 37535638, "Загрузчик Valve Hammer Editor RMF", "VHE Rich Map File ( *.rmf )",
         "*.rmf", "Valve Hammer Editor rmf"},
        {"Morvi", true, 197029475, "Импортер-Экспортер в .map Quake 1/2/3", "Quake 1/2/3 Map ( *.map )",
         "*.map", "Quake 1/2/3 map"},
        {"Tessik", true, 27518346, "Импортер - экспортер в Wavefront OBJ", "Wavefront object ( *.obj )",
         "*.obj", "Wavefront obj"},
    };
    PluginTestHost host;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.library);
        std::unique_ptr<LoadedPlugin> plugin = host.Load(c.library);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->caps, c.saves ? QTE_PLUGIN_CAP_SAVES_MAPS | QTE_PLUGIN_CAP_LOADS_MAPS
                                        : QTE_PLUGIN_CAP_LOADS_MAPS);
        EXPECT_EQ(plugin->uid, c.uid);
        EXPECT_EQ(ElfHash(QTE_Utf8ToWin1251(c.description).c_str()), c.uid);
        EXPECT_EQ(plugin->description, c.description);
        EXPECT_EQ(plugin->shortFormatName, c.caption);
        EXPECT_EQ(plugin->Find("Plugin_Shutdown"), nullptr);
        char text[QTE_PLUGIN_TEXT_SIZE];
        EXPECT_EQ(plugin->Export<Plugin_DescriptionFn>("Plugin_Description")(text),
                  static_cast<int32_t>(strlen(c.description) + 1));
        EXPECT_EQ(plugin->Export<Plugin_GetShortFormatNameFn>("Plugin_GetShortFormatName")(text),
                  static_cast<int32_t>(strlen(c.caption) + 1));

        SerializerInterface* table = plugin->GetSI();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->SI_SetDocument, nullptr);
        // The save slots (0, 2, 3) are set exactly when the plug-in saves; every other slot is set.
        void* const* slots = reinterpret_cast<void* const*>(table);
        for (int slot = 0; slot < 9; ++slot)
        {
            const bool saveSlot = slot == 0 || slot == 2 || slot == 3;
            EXPECT_EQ(slots[slot] != nullptr, c.saves || !saveSlot) << "slot " << slot;
        }
        const SerializerInterface first = *table;
        EXPECT_EQ(plugin->GetSI(), table);
        EXPECT_EQ(memcmp(&first, table, sizeof(first)), 0);

        qte_file_filter_s filter;
        memset(&filter, 0x55, sizeof(filter));
        table->SI_GetFilter(&filter);
        EXPECT_STREQ(filter.pattern, c.pattern);
        EXPECT_STREQ(filter.description, c.filterText);
    }
}

// Every map plug-in answers its exports from its own record: loaded side by side, none answers with
// another's identity or table, and each keeps the host table it was given.
TEST(MapPluginIdentity, EachLibraryKeepsItsOwnExportState)
{
    PluginTestHost host;
    const char* libraries[] = {"Dostrel", "Kelbor", "Morvi", "Sarvin", "Tessik"};
    std::vector<std::unique_ptr<LoadedPlugin>> plugins;
    for (const char* library : libraries)
        plugins.push_back(host.Load(library));
    for (size_t i = 0; i < plugins.size(); ++i)
        for (size_t j = i + 1; j < plugins.size(); ++j)
        {
            ASSERT_TRUE(plugins[i] && plugins[j]);
            EXPECT_NE(plugins[i]->uid, plugins[j]->uid) << libraries[i] << " " << libraries[j];
            EXPECT_NE(plugins[i]->GetSI(), plugins[j]->GetSI()) << libraries[i] << " " << libraries[j];
        }
}
