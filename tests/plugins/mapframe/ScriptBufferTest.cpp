#include "plugins/mapframe/ScriptBuffer.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ScriptBuffer, HoldsTheBytesWithAZeroAfterTheEnd)
{
    TempDir dir;
    // CR LF and bytes above 0x7F must survive the load unchanged.
    const std::string bytes = "{\r\n\"k\" \"\xC0\xFF\"\n}";
    dir.write("a.map", bytes);
    script_buffer_s* buffer = LoadScriptBuffer(dir.file("a.map").c_str());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer->start, buffer->end), bytes);
    EXPECT_EQ(buffer->cursor, buffer->start);
    EXPECT_EQ(*buffer->end, '\0');
    EXPECT_EQ(buffer->line, 0);
    EXPECT_STREQ(buffer->name, dir.file("a.map").c_str());
    FreeScriptBuffer(buffer);
}

TEST(ScriptBuffer, EmptyFileIsAnEmptySource)
{
    TempDir dir;
    dir.write("empty.map", "");
    script_buffer_s* buffer = LoadScriptBuffer(dir.file("empty.map").c_str());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->start, buffer->end);
    FreeScriptBuffer(buffer);
}

TEST(ScriptBuffer, MissingFileOrFolderGivesNone)
{
    TempDir dir;
    EXPECT_EQ(LoadScriptBuffer(dir.file("none.map").c_str()), nullptr);
    EXPECT_EQ(LoadScriptBuffer(dir.path().c_str()), nullptr);
}
