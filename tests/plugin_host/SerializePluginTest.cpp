#include "plugin_host/SerializePlugin.h"

#include "plugin_host/BasicPlugin.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// What the table below was asked.
std::vector<std::string> g_calls;
char g_records[24];
uint32_t g_recordBytes = 0;

void GetData(DataBlock* block)
{
    g_calls.push_back("GetData");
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
    memset(filter->pattern, 'p', sizeof(filter->pattern));
    memset(filter->description, 'd', sizeof(filter->description));
    return true;
}

struct Sink : QTE_SerializerHelperInterface
{
    bool Serialize(const char*, QTE_Serializer*) override { return false; }
    bool DeSerialize(const char*, QTE_Serializer*) override { return false; }
    void OnData(const void* records, uint32_t bytes) override
    {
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
        plugin.m_hModule = dlopen(LOADER_PLUGIN_DIR "/LoaderAnonymousMap.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin.m_hModule, nullptr);
        plugin.m_iCaps = 7;
        plugin.m_uUID = 0xABCD;
        auto setTable =
            reinterpret_cast<void (*)(SerializerInterface*)>(dlsym(plugin.m_hModule, "Loader_SetTable"));
        setTable(&table);
    }

    QTE_SerializePlugin& Adapter()
    {
        adapter = std::make_unique<QTE_SerializePlugin>(&plugin);
        return *adapter;
    }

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

TEST_F(SerializePlugin, AnEmptyBlockIsReleasedWithoutReachingTheSink)
{
    table.SI_GetData = GetData;
    table.SI_ReleaseData = ReleaseData;
    QTE_SerializePlugin& serializer = Adapter();
    Sink sink;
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
    EXPECT_EQ(std::string(serializer.GetFileMask()), std::string(31, 'p'));
    EXPECT_EQ(std::string(serializer.GetFilter().description), std::string(127, 'd'));
}
} // namespace
