/*
 * Loads the two import-only plug-ins through PluginTestHost and checks each one's identity:
 * capability flag, uid, description, caption and the length Plugin_Description reports. The uid
 * must equal the ElfHash of the description converted to Windows-1251. The plug-in's serializer
 * table must have null write and document slots and filled load slots. A second GetSI call must
 * return the same, unchanged table, and the file filter must give the expected pattern and text.
 */
#include "core/common/ElfHash.h"
#include "core/common/Windows1251.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/PluginTestHost.h"

#include <gtest/gtest.h>

#include <cstring>

// The two import-only plug-ins as the loader sees them: the texts and numbers are stored data (game
// configurations keep the identity), and neither offers anything to save with.
TEST(ImportOnlyPlugins, IdentityTextsAndTable)
{
    struct Case
    {
        const char* library;
        uint32_t uid;
        const char* description;
        const char* caption;
        const char* pattern;
        const char* filterText;
    };
    const Case cases[] = {
        {"Kelbor", 106110326, "Импортер Half-Life 2 Vmf",
         "HL2 Valve Map File (*.vmf, только браши и сущности)", "*.vmf", "HL2 Valve Map File"},
        {"Sarvin", 37535638, "Загрузчик Valve Hammer Editor RMF", "VHE Rich Map File ( *.rmf )", "*.rmf",
         "Valve Hammer Editor rmf"},
    };
    PluginTestHost host;
    for (const Case& c : cases)
    {
        std::unique_ptr<LoadedPlugin> plugin = host.Load(c.library);
        ASSERT_NE(plugin, nullptr) << c.library;
        EXPECT_EQ(plugin->caps, QTE_PLUGIN_CAP_LOADS_MAPS) << c.library;
        EXPECT_EQ(plugin->uid, c.uid) << c.library;
        // The hash is taken over the Windows-1251 bytes rather than the UTF-8 literal, so the uid
        // depends on that conversion.
        EXPECT_EQ(ElfHash(QTE_Utf8ToWin1251(c.description).c_str()), c.uid) << c.library;
        EXPECT_EQ(plugin->description, c.description);
        EXPECT_EQ(plugin->shortFormatName, c.caption);
        char text[QTE_PLUGIN_TEXT_SIZE];
        // The expected count is the UTF-8 byte length of the description plus one for its
        // terminator.
        EXPECT_EQ(plugin->Export<Plugin_DescriptionFn>("Plugin_Description")(text),
                  static_cast<int32_t>(strlen(c.description) + 1));

        SerializerInterface* table = plugin->GetSI();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->SI_OpenWrite, nullptr) << c.library;
        EXPECT_EQ(table->SI_PutData, nullptr) << c.library;
        EXPECT_EQ(table->SI_CloseWrite, nullptr) << c.library;
        EXPECT_EQ(table->SI_SetDocument, nullptr) << c.library;
        for (auto slot : {(void*)table->SI_SetDataType, (void*)table->SI_GetFilter, (void*)table->SI_Load,
                          (void*)table->SI_GetData, (void*)table->SI_ReleaseData, (void*)table->SI_EndLoad})
            EXPECT_NE(slot, nullptr) << c.library;
        // The copy is taken before the second GetSI call, so memcmp shows that the call changed no
        // slot.
        const SerializerInterface first = *table;
        EXPECT_EQ(plugin->GetSI(), table);
        EXPECT_EQ(memcmp(&first, table, sizeof(first)), 0);

        qte_file_filter_s filter;
        // A non-zero fill byte means a field SI_GetFilter leaves unwritten cannot pass as the
        // expected text.
        memset(&filter, 0x55, sizeof(filter));
        table->SI_GetFilter(&filter);
        EXPECT_STREQ(filter.pattern, c.pattern);
        EXPECT_STREQ(filter.description, c.filterText);
    }
}
