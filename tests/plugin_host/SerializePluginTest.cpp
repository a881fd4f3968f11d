/*
 * Checks QTE_SerializePlugin, the adapter over a loaded plug-in record, against a
 * SerializerInterface table the test owns. SetUp opens the test plug-in library, sets the record's
 * caps and UID, and hands the table to the library through its Loader_SetTable entry. Each test
 * fills in only the slots it needs, then builds the adapter with Adapter(). The slot functions
 * here log their calls to g_calls and share g_records and g_recordBytes, so tests compare the
 * exact sequence of calls. CloseWrite produces the export file in one of three ways, chosen by
 * g_write.
 */
#include "plugin_host/SerializePlugin.h"
#include "BuildPaths.h"

#include "plugin_host/BasicPlugin.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// What the table below was asked.
std::vector<std::string> g_calls;
// The 24-byte buffer GetData hands out; while g_recordBytes is 0, GetData leaves the block as the
// adapter passed it.
char g_records[24];
uint32_t g_recordBytes = 0;

void GetData(DataBlock* block)
{
    g_calls.push_back("GetData");
    // The expected "ReleaseData 0" shows the adapter passes a block whose byte count is 0 before
    // GetData runs.
    if (g_recordBytes)
    {
        block->data = g_records;
        block->bytes = g_recordBytes;
    }
}

void ReleaseData(DataBlock* block)
{
    g_calls.push_back("ReleaseData " + std::to_string(block->bytes));
}

// Texts that fill their fields to the end, without a zero.
bool GetFullFilter(qte_file_filter_s* filter)
{
    // Fills every byte of both fields with no terminator; the test expects 31 'p' and 127 'd' back
    // from the adapter.
    memset(filter->pattern, 'p', sizeof(filter->pattern));
    memset(filter->description, 'd', sizeof(filter->description));
    return true;
}

// The export's file: written in place, through "<path>.tmp" and a rename, or not at all.
enum class Write
{
    InPlace,
    Renamed,
    Nothing
};
Write g_write = Write::Nothing;
std::string g_writePath;

bool OpenWrite(const char* path)
{
    g_writePath = path;
    return true;
}

void CloseWrite()
{
    // Renamed writes to "<path>.tmp" and then renames it over the path, InPlace writes the path
    // directly, and Nothing creates no file.
    const std::string target = g_write == Write::Renamed ? g_writePath + ".tmp" : g_writePath;
    if (g_write != Write::Nothing)
        if (FILE* file = fopen(target.c_str(), "wb"))
        {
            fputs("map\n", file);
            fclose(file);
        }
    if (g_write == Write::Renamed)
        std::rename(target.c_str(), g_writePath.c_str());
}

struct Sink : QTE_SerializerHelperInterface
{
    bool Serialize(const char*, QTE_Serializer*) override { return false; }
    bool DeSerialize(const char*, QTE_Serializer*) override { return false; }
    void OnData(const void* records, uint32_t bytes) override
    {
        // Records the size only when the sink receives the test's own buffer; any other pointer is
        // logged as "OnData elsewhere".
        g_calls.push_back(records == g_records ? "OnData " + std::to_string(bytes) : "OnData elsewhere");
    }
};

// An adapter over a record of the test plug-in's library, which hands out the test's table.
class SerializePlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_recordBytes = 0;
        // RTLD_NOW resolves all of the library's symbols when it is opened, so a missing symbol
        // fails here rather than later.
        plugin.m_hModule = dlopen(LOADER_PLUGIN_DIR "/LoaderAnonymousMap.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin.m_hModule, nullptr);
        // Caps and UID are set on the record so the identity test can see them passed through the
        // adapter.
        plugin.m_iCaps = 7;
        plugin.m_uUID = 0xABCD;
        auto setTable =
            reinterpret_cast<void (*)(SerializerInterface*)>(dlsym(plugin.m_hModule, "Loader_SetTable"));
        // The adapter's m_pTable then equals &table, so slots set later in a test are the ones the
        // adapter calls.
        setTable(&table);
    }

    QTE_SerializePlugin& Adapter()
    {
        // Each call builds a fresh adapter over the record, replacing any earlier one.
        adapter = std::make_unique<QTE_SerializePlugin>(&plugin);
        return *adapter;
    }

    // Value-initialised, so every slot is null until a test sets it.
    SerializerInterface table = {};
    QTE_BasicPlugin plugin;
    std::unique_ptr<QTE_SerializePlugin> adapter;
};

TEST_F(SerializePlugin, ReportsThePluginsIdentityCapabilitiesAndNoFormatName)
{
    QTE_SerializePlugin& serializer = Adapter();
    EXPECT_EQ(serializer.m_pTable, &table);
    EXPECT_STREQ(serializer.GetFormatName(), "Нету");
    EXPECT_EQ(serializer.GetCaps(), 7);
    EXPECT_EQ(serializer.GetUID(), 0xABCDu);
}

// A table of null slots: nothing is called, neither start begins and the mask is empty.
TEST_F(SerializePlugin, NullSlotsAreSkipped)
{
    QTE_SerializePlugin& serializer = Adapter();
    Sink sink;
    // With null slots, both starts report failure and no slot function is logged.
    EXPECT_FALSE(serializer.StartSerializing("/tmp/a.map"));
    serializer.SetDocument(nullptr);
    serializer.SetDataType(0);
    serializer.WriteData(g_records, sizeof(g_records));
    EXPECT_FALSE(serializer.EndSerializing());
    EXPECT_FALSE(serializer.StartDeSerializing("/tmp/a.map"));
    serializer.ReadData(&sink);
    serializer.EndDeSerializing();
    EXPECT_STREQ(serializer.GetFileMask(), "");
    EXPECT_TRUE(g_calls.empty());
}

// The close slot answers nothing: only a new file under the path is a written export, so a write that
// failed and left the old map in place is no success.
TEST_F(SerializePlugin, AnExportIsWrittenOnlyWhenThePathNamesANewFile)
{
    table.SI_OpenWrite = OpenWrite;
    table.SI_CloseWrite = CloseWrite;
    QTE_SerializePlugin& serializer = Adapter();
    TempDir dir;
    const std::string path = dir.file("a.map");
    struct Case
    {
        Write write;
        bool written;
    };
    // In order: no file gives false; a first in-place write gives true; rewriting the existing
    // file in place gives false; the rename puts a new file under the path, giving true; and
    // writing nothing over the existing file gives false.
    for (const Case& c :
         {Case{Write::Nothing, false}, Case{Write::InPlace, true}, Case{Write::InPlace, false},
          Case{Write::Renamed, true}, Case{Write::Nothing, false}})
    {
        g_write = c.write;
        ASSERT_TRUE(serializer.StartSerializing(path.c_str()));
        EXPECT_EQ(serializer.EndSerializing(), c.written) << static_cast<int>(c.write);
    }
}

TEST_F(SerializePlugin, AnEmptyBlockIsReleasedWithoutReachingTheSink)
{
    table.SI_GetData = GetData;
    table.SI_ReleaseData = ReleaseData;
    QTE_SerializePlugin& serializer = Adapter();
    Sink sink;
    // With g_recordBytes at 0, the block is empty, so it is released without OnData; the second
    // call hands all 24 bytes to the sink and then releases them.
    serializer.ReadData(&sink);
    g_recordBytes = sizeof(g_records);
    serializer.ReadData(&sink);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"GetData", "ReleaseData 0", "GetData", "OnData 24",
                                                 "ReleaseData 24"}));
}

TEST_F(SerializePlugin, FilterTextsThatFillTheirFieldsAreEnded)
{
    table.SI_GetFilter = GetFullFilter;
    QTE_SerializePlugin& serializer = Adapter();
    // The adapter ends the filled fields, returning a 31-character mask and a 127-character
    // description.
    EXPECT_EQ(std::string(serializer.GetFileMask()), std::string(31, 'p'));
    EXPECT_EQ(std::string(serializer.GetFilter().description), std::string(127, 'd'));
}
} // namespace
