/*
 * Checks that the tokenizer, reading through g_ConfigFileCallbacks, gets its files from the
 * editor's file system. A loose file in the application directory wins over the same path inside
 * zzzeditor.pak, while a file it includes exists only in the archive. The fixture writes both
 * sources before QTE_FS_Init and shuts the file system down afterwards, so each test starts from
 * the same files.
 */
#include "engine/ConfigFileCallbacks.h"

#include "core/FileSystem.h"
#include "engine/ConfigSection.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"

#include <gtest/gtest.h>

namespace
{
class ConfigFileCallbacks : public testing::Test
{
protected:
    ConfigFileCallbacks()
    {
        // The archive and the loose file are both written before QTE_FS_Init, so they already
        // exist when the file system starts.
        app.dir().write("zzzeditor.pak", PakBuilder()
                                             .add("configs/base.cfg", "Base { from = archive; }")
                                             .add("configs/game.cfg", "Game { name = archived; }")
                                             .build());
        app.dir().write("configs/game.cfg", "$include configs/base.cfg\nGame { name = loose; }");
        QTE_FS_Init();
    }
    ~ConfigFileCallbacks() override { QTE_FS_Shutdown(); }

    AppDirectoryScope app;
};
} // namespace

TEST_F(ConfigFileCallbacks, FilesComeThroughTheProviderList)
{
    Tokenizer tokenizer("configs/game.cfg", &g_ConfigFileCallbacks);
    auto root = ParseConfigSections(tokenizer);
    // The loose copy of configs/game.cfg is read instead of the archived one, yet its $include
    // still reaches configs/base.cfg inside the pak.
    EXPECT_STREQ(root->FindSection("Game")->FindToken("name")->Value(), "loose");
    EXPECT_STREQ(root->FindSection("Base")->FindToken("from")->Value(), "archive");
}

TEST_F(ConfigFileCallbacks, MissingFileGivesOnlyTheRoot)
{
    Tokenizer tokenizer("editor.cfg", &g_ConfigFileCallbacks);
    auto root = ParseConfigSections(tokenizer);
    // A file that cannot be found is not an error: the result is an empty root.
    EXPECT_EQ(root->Subsections().size(), 0u);
    EXPECT_EQ(root->Tokens().size(), 0u);
}

TEST_F(ConfigFileCallbacks, SelfIncludingFileEndsWithAMessage)
{
    app.dir().write("self.cfg", "a = 1;\n$include self.cfg\n");
    Tokenizer tokenizer("self.cfg", &g_ConfigFileCallbacks);
    auto root = ParseConfigSections(tokenizer);
    EXPECT_STREQ(root->FindToken("a")->Value(), "1");
    // The entries read before the include are kept. Nesting stops at 32 files, and a single line
    // naming the offending line goes to conlog.txt.
    EXPECT_EQ(app.read("conlog.txt"), "Line 2: \"$include self.cfg\" nests more than 32 files\n\n");
}
