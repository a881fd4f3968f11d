/*
 * Tests the host's dialog slots. ScriptedListDialogs and ScriptedPrompts record what each slot
 * shows and give back scripted answers. The list slots copy the answers into a names array they
 * allocate, dropping exact repeats and names over 255 bytes, and the caller frees that array with
 * QTE_pApi_Free. The open and save slots return the same shared buffer, or null when the user
 * cancels or the path is too long. ConsoleLines captures the slots' warnings.
 */
#include "plugin_host/DialogSlots.h"

#include "tests/plugin_host/HostFixture.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// Reads only the first nameCount slots of the fixed-size name array.
std::vector<std::string> Names(const qte_select_list_request_s& request)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < request.nameCount; ++i)
        names.emplace_back(request.names[i]);
    return names;
}

class DialogSlots : public testing::Test
{
protected:
    AppDirectoryScope app;
    ConsoleLines console;
    ScriptedListDialogs dialogs;
    ScriptedPrompts prompts;
};
} // namespace

TEST_F(DialogSlots, FolderListShowsTheRequestAndHandsBackDistinctNames)
{
    qte_list_name_t initial[2] = {"textures/base", "textures/extra"};
    qte_select_list_request_s request{};
    request.initialNames = initial;
    request.initialCount = 2;
    request.caption = "Папки";
    request.prompt = "Выберите папки";
    // Linux paths differ by case: two spellings are two folders; an exact repeat is dropped.
    dialogs.answer = {"textures/base", "Textures/Base", "textures/base", "textures/new"};

    QTE_pApi_SelectDirectories(&request);
    EXPECT_TRUE(dialogs.shownFolders);
    EXPECT_EQ(dialogs.shownCaption, "Папки");
    EXPECT_EQ(dialogs.shownPrompt, "Выберите папки");
    EXPECT_EQ(dialogs.shownFilter, "<none>");
    EXPECT_EQ(dialogs.shownNames, (std::vector<std::string>{"textures/base", "textures/extra"}));
    EXPECT_EQ(Names(request), (std::vector<std::string>{"textures/base", "Textures/Base", "textures/new"}));
    // The array has room for every listed line, the unused ones zero.
    EXPECT_EQ(request.names[3][0], '\0');
    QTE_pApi_Free(request.names);
}

TEST_F(DialogSlots, FileListShowsItsFilterAndSkipsNamesTooLongForTheirSlot)
{
    qte_select_list_request_s request{};
    strcpy(request.filter.pattern, "*.wad");
    strcpy(request.filter.description, "WAD3");
    // 255 bytes plus the terminator fits a slot; 256 does not, so that name is skipped and logged
    // while the others keep their order.
    const std::string longest(255, 'a');
    const std::string tooLong(256, 'b');
    dialogs.answer = {longest, tooLong, "x.wad"};

    QTE_pApi_SelectFiles(&request);
    EXPECT_FALSE(dialogs.shownFolders);
    EXPECT_EQ(dialogs.shownFilter, "WAD3|*.wad");
    EXPECT_TRUE(dialogs.shownNames.empty());
    EXPECT_EQ(Names(request), (std::vector<std::string>{longest, "x.wad"}));
    EXPECT_TRUE(console.Contains("QTE_pApi_SelectFiles(): имя длиннее 255 байт пропущено"));
    QTE_pApi_Free(request.names);
}

TEST_F(DialogSlots, EmptyListGivesNoNames)
{
    qte_select_list_request_s request{};
    QTE_pApi_SelectFiles(&request);
    // Even with no answers the slot allocates an array, so QTE_pApi_Free is still required.
    ASSERT_NE(request.names, nullptr);
    EXPECT_EQ(request.nameCount, 0);
    QTE_pApi_Free(request.names);
}

TEST_F(DialogSlots, CategorizedRequestGoesToItsWindow)
{
    qte_select_categorized_request_s request{};
    dialogs.categorizedAnswer = 3;
    // The request reaches the window as the same pointer, and the window's answer is returned
    // unchanged.
    EXPECT_EQ(QTE_pApi_SelectFilesCategorized(&request), 3);
    EXPECT_EQ(dialogs.shownRequest, &request);
}

TEST_F(DialogSlots, FileDialogsAnswerThePathOrNull)
{
    prompts.path = "/maps/wads/halflife.wad";
    const char* opened = QTE_pApi_OpenFileDialog("WAD3|*.wad");
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened, "/maps/wads/halflife.wad");
    EXPECT_EQ(prompts.shownFilter, "WAD3|*.wad");

    prompts.path = "/maps/out.obj";
    const char* saved = QTE_pApi_SaveFileDialog("OBJ|*.obj");
    // One buffer serves both slots.
    EXPECT_EQ(saved, opened);
    EXPECT_STREQ(saved, "/maps/out.obj");
    EXPECT_EQ(prompts.shownDialogs, (std::vector<std::string>{"open", "save"}));

    prompts.confirm = false;
    EXPECT_EQ(QTE_pApi_OpenFileDialog("WAD3|*.wad"), nullptr);
    EXPECT_EQ(QTE_pApi_SaveFileDialog("WAD3|*.wad"), nullptr);
}

TEST_F(DialogSlots, PathTooLongForTheBufferIsRefusedNotCut)
{
    // "/" plus 254 characters makes 255 bytes and is accepted. One more byte makes both slots
    // refuse the path and log it, rather than cut it short.
    prompts.path = "/" + std::string(254, 'p');
    EXPECT_NE(QTE_pApi_OpenFileDialog(""), nullptr);
    prompts.path = "/" + std::string(255, 'p');
    EXPECT_EQ(QTE_pApi_OpenFileDialog(""), nullptr);
    EXPECT_EQ(QTE_pApi_SaveFileDialog(""), nullptr);
    EXPECT_TRUE(console.Contains("QTE_pApi_OpenFileDialog(): путь длиннее 255 байт не принят"));
    EXPECT_TRUE(console.Contains("QTE_pApi_SaveFileDialog(): путь длиннее 255 байт не принят"));
}
