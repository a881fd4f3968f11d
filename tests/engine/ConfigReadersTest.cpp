/*
 * Tests the CFG_Read* functions against the section that Sub_ReadCFGSection selects. The fixture
 * parses a Values section and selects it, and each reader then looks up its key in that section. A
 * reader overwrites its output only when the value parses as the wanted type, and otherwise leaves
 * it as it was. Messages go to conlog.txt in the scoped application directory.
 */
#include "engine/ConfigReaders.h"

#include "engine/ConfigSection.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConfigText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
class ConfigReaders : public testing::Test
{
protected:
    ConfigReaders()
        : tree(ParseConfigText("Values\n{\n"
                               "\ton = TRUE;\n\toff = 1;\n"
                               "\tcolour = \"[300 -1 7]\";\n\tnotColour = \"0 160 0\";\n"
                               "\tfov = 90.5;\n\tcount = -12;\n\tword = abc;\n"
                               "\tname = \"Вёрткий\";\n"
                               "}\n"))
    {
        // Every reader in the tests uses the section chosen here; the missing-section test shows
        // that a failed choice makes them read nothing.
        Sub_ReadCFGSection("Values", tree.get());
    }

    AppDirectoryScope app;
    std::unique_ptr<CConfigSection> tree;
};
} // namespace

TEST_F(ConfigReaders, BoolIsTrueOnlyForTheWordTrue)
{
    bool on = false;
    bool off = true;
    bool absent = true;
    CFG_ReadBool("on", &on);
    // "1" is not the word TRUE, so off becomes false, and a missing key leaves absent at true.
    CFG_ReadBool("off", &off);
    CFG_ReadBool("absent", &absent);
    EXPECT_TRUE(on);
    EXPECT_FALSE(off);
    EXPECT_TRUE(absent);
}

TEST_F(ConfigReaders, ColourKeepsTheLowEightBits)
{
    uint8_t colour[3] = {1, 2, 3};
    CFG_ReadColor("colour", colour);
    // Only the low eight bits of each number are kept: 300 becomes 300 - 256 = 44, and -1 becomes
    // 255.
    EXPECT_EQ(colour[0], 44);
    EXPECT_EQ(colour[1], 255);
    EXPECT_EQ(colour[2], 7);

    uint8_t unchanged[3] = {1, 2, 3};
    // A value without the square brackets is not a colour, and neither value changes the array.
    CFG_ReadColor("notColour", unchanged);
    CFG_ReadColor("absent", unchanged);
    EXPECT_EQ(unchanged[0], 1);
    EXPECT_EQ(unchanged[2], 3);
}

TEST_F(ConfigReaders, NumbersScanOrStayAsTheyWere)
{
    float fov = 0;
    int count = 0;
    int fromWord = 2;
    int absent = 2;
    float absentFloat = 2.5f;
    CFG_ReadFloat("fov", &fov);
    CFG_ReadInt("count", &count);
    // "abc" does not scan as a number, so the int keeps its 2, and the float read of the same key
    // keeps its 2.5.
    CFG_ReadInt("word", &fromWord);
    CFG_ReadInt("absent", &absent);
    CFG_ReadFloat("word", &absentFloat);
    EXPECT_FLOAT_EQ(fov, 90.5f);
    EXPECT_EQ(count, -12);
    EXPECT_EQ(fromWord, 2);
    EXPECT_EQ(absent, 2);
    EXPECT_FLOAT_EQ(absentFloat, 2.5f);
}

TEST_F(ConfigReaders, StringNeverPassesItsCapacity)
{
    char buffer[16];
    memset(buffer, '#', sizeof(buffer));
    // On success the function returns the buffer it was given; for a missing key it returns
    // nullptr and leaves the buffer untouched.
    EXPECT_EQ(CFG_ReadString("word", buffer, sizeof(buffer)), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(CFG_ReadString("absent", buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(app.read("conlog.txt"), "");

    // "Вёрткий" is 14 bytes: 8 leave room for three whole letters and the terminator.
    char small[10];
    memset(small, '#', sizeof(small));
    // When the value is cut, the cut falls on a letter boundary, and no byte at or past the given
    // capacity is written; a single truncation message is logged.
    EXPECT_EQ(CFG_ReadString("name", small, 8), small);
    EXPECT_STREQ(small, "Вёр");
    EXPECT_EQ(small[8], '#');
    EXPECT_EQ(app.read("conlog.txt"),
              "CFG_ReadString(): значение ключа \"name\" не помещается в 8 байт и обрезано\n");
}

TEST_F(ConfigReaders, MissingSectionIsReportedAndReadsNothing)
{
    // The failure is reported with the parent section's name, "Global". After that, no reader
    // finds its key, even keys that the earlier selection held.
    Sub_ReadCFGSection("Absent", tree.get());
    EXPECT_EQ(app.read("conlog.txt"),
              "Sub_ReadCFGSection(): секция \"Absent\" не найдена в секции \"Global\"\n");
    int count = 2;
    bool on = false;
    char text[8] = "keep";
    CFG_ReadInt("count", &count);
    CFG_ReadBool("on", &on);
    EXPECT_EQ(CFG_ReadString("word", text, sizeof(text)), nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(on);
    EXPECT_STREQ(text, "keep");
}
