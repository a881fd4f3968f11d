#pragma once

#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/ExchangeMap.h"
#include "tests/support/PluginTestHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The Half-Life v220 plug-in loaded into a test host, with a folder for map files.
class DostrelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        plugin = host.Load("Dostrel");
        ASSERT_NE(plugin, nullptr);
        table = plugin->GetSI();
        ASSERT_NE(table, nullptr);
    }

    // Writes the text as a map file and imports it through the table.
    ExchangeMap Import(const std::string& text, bool* loaded = nullptr, ImportedCounts* counts = nullptr)
    {
        dir.write("in.map", text);
        ExchangeMap map;
        bool ok = ImportThroughTable(table, dir.file("in.map").c_str(), nullptr, &map, counts);
        if (loaded)
            *loaded = ok;
        else
            EXPECT_TRUE(ok);
        return map;
    }

    // Exports the records and gives back the file's text.
    std::string Export(ExchangeMap& map, void* document = nullptr)
    {
        EXPECT_TRUE(ExportThroughTable(table, dir.file("out.map").c_str(), document, map));
        return dir.read("out.map");
    }

    PluginTestHost host;
    std::unique_ptr<LoadedPlugin> plugin;
    SerializerInterface* table = nullptr;
    TempDir dir;
};
