/*
 * Checks how map plug-in code reaches the host through the table it keeps. SetUp hands the test
 * host's table to MapPlugin_KeepApi and TearDown clears it, so each test's PluginPrintf and
 * PluginMessageBox calls land in host.prints and host.messageBoxes.
 */
#include "plugins/mapframe/MapPluginApi.h"

#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/HostMessageBox.h"
#include "tests/support/PluginTestHost.h"

#include <gtest/gtest.h>

#include <string>

class MapPluginApiTest : public testing::Test
{
protected:
    void SetUp() override { MapPlugin_KeepApi(host.api()); }
    void TearDown() override { MapPlugin_KeepApi(nullptr); }

    PluginTestHost host;
};

TEST_F(MapPluginApiTest, PrintfPrintsTheFormattedTextOnce)
{
    PluginPrintf("%s", "100%");
    // The argument " %d %s" comes out literally as "50% %d %s": the formatted text is not put
    // through the format a second time.
    PluginPrintf("%d%%%s", 50, " %d %s");
    ASSERT_EQ(host.prints.size(), 2u);
    EXPECT_EQ(host.prints[0], "100%");
    EXPECT_EQ(host.prints[1], "50% %d %s");
}

TEST_F(MapPluginApiTest, PrintfCutsAMessageAt32767Bytes)
{
    std::string longText(40000, 'x');
    PluginPrintf("%s", longText.c_str());
    ASSERT_EQ(host.prints.size(), 1u);
    // 40000 bytes go in and exactly 32767 come out as one print.
    EXPECT_EQ(host.prints[0], std::string(32767, 'x'));
}

TEST_F(MapPluginApiTest, PrintfWithoutATableIsQuiet)
{
    // Drops the table that SetUp kept, so the print has no host to reach and must be silently
    // dropped.
    MapPlugin_KeepApi(nullptr);
    PluginPrintf("lost");
    EXPECT_TRUE(host.prints.empty());
}

TEST_F(MapPluginApiTest, MessageBoxReachesTheProgramsExport)
{
    PluginMessageBox("Ошибка!", "текст", QTE_MESSAGE_ICON_ERROR);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, "Ошибка!");
    EXPECT_EQ(host.messageBoxes[0].text, "текст");
    EXPECT_EQ(host.messageBoxes[0].icon, QTE_PromptService::ICON_ERROR);
    // A message box goes only to the host's message box export and never also to the print output.
    EXPECT_TRUE(host.prints.empty());
}

TEST_F(MapPluginApiTest, TextsAndFilterAsTheHostReadsThem)
{
    char text[256];
    memset(text, 'z', sizeof(text));
    // The return value is 10, the nine letters plus the terminator, and the 'z' fill shows the
    // terminator is really written.
    EXPECT_EQ(MapPlugin_CopyText(text, "Half-Life"), 10);
    EXPECT_STREQ(text, "Half-Life");

    qte_file_filter_s filter;
    // The 'z' fill means each field only compares equal if the writer terminates it.
    memset(&filter, 'z', sizeof(filter));
    MapPlugin_WriteFilter(&filter, "*.map", "Half-Life v.220 Map");
    EXPECT_STREQ(filter.pattern, "*.map");
    EXPECT_STREQ(filter.description, "Half-Life v.220 Map");
}
