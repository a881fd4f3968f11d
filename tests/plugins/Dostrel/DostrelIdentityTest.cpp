/*
 * Tests how the Dostrel .map plug-in presents itself to the host, the byte layout of its file
 * filter and its serializer table, which record types one import hands out, how it reports
 * progress, and that a file that does not exist loads nothing.
 */
#include "tests/plugins/Dostrel/DostrelFixture.h"

#include "core/common/ElfHash.h"
#include "plugins/plugin_api/FileFilter.h"
#include "tests/support/Cp1251Text.h"

#include <cstring>

TEST_F(DostrelTest, IdentityAsTheHostStoresIt)
{
    // Caps 3 is the value the host stored. The UID must equal ElfHash of the description's
    // Windows-1251 bytes, and it is also pinned to its number, so a change to either the
    // description or the hash shows here.
    EXPECT_EQ(plugin->caps, 3);
    EXPECT_EQ(plugin->description, "Импортер-Экспортер в .map версии 220");
    EXPECT_EQ(plugin->shortFormatName, "Half-Life v.220 Map ( *.map )");
    EXPECT_EQ(plugin->uid, ElfHash(ToWindows1251(plugin->description).c_str()));
    EXPECT_EQ(plugin->uid, 182017184u);
    EXPECT_EQ(plugin->Find("Plugin_Shutdown"), nullptr);

    char text[256];
    auto description = plugin->Export<int32_t (*)(char*)>("Plugin_Description");
    // The count returned includes the terminating zero, measured against the host's stored copy of
    // the description: its size plus one.
    EXPECT_EQ(description(text), static_cast<int32_t>(plugin->description.size() + 1));
}

TEST_F(DostrelTest, FilterPatternAtZeroAndDescriptionAt32)
{
    qte_file_filter_s filter;
    // The 0x7F fill shows any byte the plug-in leaves unwritten. The pattern is read at raw offset
    // 0 and the description at offset 32, not through the struct's field names.
    memset(&filter, 0x7F, sizeof(filter));
    table->SI_GetFilter(&filter);
    const char* bytes = reinterpret_cast<const char*>(&filter);
    EXPECT_STREQ(bytes, "*.map");
    EXPECT_STREQ(bytes + 32, "Half-Life v.220 Map");
}

TEST_F(DostrelTest, GetSITwiceGivesOneTableWithEverySlot)
{
    // A second GetSI must return the same table pointer with unchanged contents. Every
    // pointer-sized slot in it must be set.
    SerializerInterface first = *table;
    SerializerInterface* again = plugin->GetSI();
    EXPECT_EQ(again, table);
    EXPECT_EQ(memcmp(&first, again, sizeof(first)), 0);
    void* const* slots = reinterpret_cast<void* const*>(again);
    for (size_t i = 0; i < sizeof(SerializerInterface) / sizeof(void*); ++i)
        EXPECT_NE(slots[i], nullptr) << i;
}

TEST_F(DostrelTest, OnlyFacesBrushesAndEntitiesAreHandedOut)
{
    ImportedCounts counts;
    // One worldspawn with one single-face brush gives exactly one record each of faces, brushes
    // and entities. Types 3 to 6 receive no bytes.
    Import("{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n"
           "{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) A [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n}\n}\n",
           nullptr, &counts);
    EXPECT_EQ(counts.bytes[EXCHANGE_FACES], sizeof(ExchangeFace));
    EXPECT_EQ(counts.bytes[EXCHANGE_BRUSHES], sizeof(ExchangeBrush));
    EXPECT_EQ(counts.bytes[EXCHANGE_ENTITIES], sizeof(ExchangeEntity));
    for (int type : {3, 4, 5, 6})
        EXPECT_EQ(counts.bytes[type], 0u) << type;
}

TEST_F(DostrelTest, ProgressByFileSizeAndNegatedOffsets)
{
    // Progress totals the file's bytes and steps by negated offsets. Each step is zero or below
    // and never rises, and the last is one short of the size: for N bytes it is -(N-1).
    const std::string text = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n";
    Import(text);
    EXPECT_EQ(host.progress.caption, "разбираю файл");
    EXPECT_EQ(host.progress.total, static_cast<int32_t>(text.size()));
    EXPECT_EQ(host.progress.begins, 1);
    EXPECT_EQ(host.progress.ends, 1);
    ASSERT_FALSE(host.progress.steps.empty());
    int32_t previous = 0;
    for (int32_t step : host.progress.steps)
    {
        EXPECT_LE(step, 0);
        EXPECT_LE(step, previous); // offsets only grow
        previous = step;
    }
    EXPECT_EQ(host.progress.steps.back(), -static_cast<int32_t>(text.size()) + 1);
}

TEST_F(DostrelTest, MissingFileDoesNotLoad)
{
    ExchangeMap map;
    // A path that names no file fails before any progress begins.
    EXPECT_FALSE(ImportThroughTable(table, dir.file("none.map").c_str(), nullptr, &map));
    EXPECT_EQ(host.progress.begins, 0);
}
