#pragma once

#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/ExchangeMap.h"
#include "tests/support/PluginTestHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A map-format plug-in loaded into a test host, with a folder for its files; imports and exports go
// through its table as the serializer adapter drives it.
class MapPluginTest : public testing::Test
{
protected:
    // The library's name and the extension of the files the test writes (".map").
    MapPluginTest(const char* library, const char* extension) : m_library(library), m_extension(extension) {}

    void SetUp() override
    {
        plugin = host.Load(m_library);
        ASSERT_NE(plugin, nullptr);
        table = plugin->GetSI();
        ASSERT_NE(table, nullptr);
    }

    // Writes the text as the input file and imports it through the table.
    ExchangeMap Import(const std::string& text, bool* loaded = nullptr, ImportedCounts* counts = nullptr)
    {
        dir.write("in" + m_extension, text);
        ExchangeMap map;
        bool ok = ImportThroughTable(table, InputPath().c_str(), nullptr, &map, counts);
        if (loaded)
            *loaded = ok;
        else
            EXPECT_TRUE(ok);
        return map;
    }

    // Imports the text expecting the load to fail: nothing handed out, and the host's prints (cleared
    // before) exactly the text given.
    void ExpectRefused(const std::string& text, const std::string& printed)
    {
        host.ClearRecords();
        bool loaded = true;
        const ExchangeMap map = Import(text, &loaded);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(map.entities.empty());
        EXPECT_TRUE(map.brushes.empty());
        EXPECT_TRUE(map.faces.empty());
        EXPECT_EQ(host.AllPrints(), printed);
    }

    // The input file Import writes.
    std::string InputPath() const { return dir.file("in" + m_extension); }

    // Exports the records and gives back the file's text.
    std::string Export(ExchangeMap& map, void* document = nullptr)
    {
        EXPECT_TRUE(ExportThroughTable(table, dir.file("out" + m_extension).c_str(), document, map));
        return dir.read("out" + m_extension);
    }

    // Exports the records to the path in a child process whose files may grow to `limit` bytes only
    // (the temporary file fills up): true when the export reported failure there and a printed line
    // named the path.
    bool ExportFailsAtFileSizeLimit(const std::string& path, ExchangeMap& map, rlim_t limit)
    {
        pid_t child = fork();
        if (child == 0)
        {
            signal(SIGXFSZ, SIG_IGN);
            rlimit bound{limit, limit};
            setrlimit(RLIMIT_FSIZE, &bound);
            host.ClearRecords();
            bool written = ExportThroughTable(table, path.c_str(), nullptr, map);
            bool reported = host.AllPrints().find(path) != std::string::npos;
            _exit(!written && reported ? 0 : 1);
        }
        int status = 0;
        return child != -1 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    PluginTestHost host;
    std::unique_ptr<LoadedPlugin> plugin;
    SerializerInterface* table = nullptr;
    TempDir dir;

private:
    const char* m_library;
    std::string m_extension;
};
