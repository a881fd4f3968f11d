/*
 * Tests writing the hotkey tree to configuration text and reading it back. TreeText captures
 * QTE_WriteHotkeyTree's output. ReadHotkeys parses a text and passes its HotkeysTreeRoot section
 * to QTE_RecursiveParseHotKeyTree against the live tree, and Chord copies a named node's codes.
 * SmallMenu supplies menu items to import, since menu commands exist in the tree only after
 * QTE_ImportMenuHotkeys. Messages about bad input are checked in the conlog.txt of an app
 * directory scope, and the fixture at the end starts the file system so that editor.cfg is read
 * from that directory.
 */
#include "core/HotkeyFile.h"

#include "core/FileSystem.h"
#include "core/HotkeyExecutor.h"
#include "core/HotkeyTree.h"
#include "core/MenuNode.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConfigText.h"
#include "tests/support/FakeMenuNode.h"
#include "tests/support/FileContents.h"
#include "tests/support/HotkeyKeyboard.h"
#include "tests/support/PakBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Takes the first node QTE_FindHotkeyNode returns from the root; the name must exist, as the
// result is used without a check.
std::vector<uint8_t> Chord(const char* name)
{
    const qteHotkeyDescriptor_s* node = QTE_FindHotkeyNode(name, QTE_GetHotkeyTreeRoot());
    return std::vector<uint8_t>(node->m_Chord, node->m_Chord + node->m_nChordLength);
}

std::string TreeText()
{
    std::string text;
    QTE_WriteHotkeyTree(text);
    return text;
}

// Reads the hotkey section of a configuration text into the tree.
void ReadHotkeys(const std::string& text)
{
    std::unique_ptr<CConfigSection> config = ParseConfigText(text);
    // A fatal assertion inside this void helper returns only from the helper, so the calling test
    // goes on and its later checks fail as well.
    const CConfigSection* section = config->FindSection("HotkeysTreeRoot");
    ASSERT_NE(section, nullptr);
    QTE_RecursiveParseHotKeyTree(section, QTE_GetHotkeyTreeRoot());
}

// A main menu with a sub-menu, a separator and an item without a component name.
class SmallMenu
{
public:
    SmallMenu() : menu("MainMenu", "")
    {
        FakeMenuNode& file = menu.add("miFile", "Файл");
        file.add("miNew", "Новая карта", SHORTCUT_CTRL | 'N');
        // The separator and the nameless item show how export treats items that are not ordinary
        // commands.
        file.add("N1", "-");
        file.add("", "Без имени");
        menu.add("miCompile", "Скомпилировать...", 120);
    }
    FakeMenuNode menu;
};
} // namespace

TEST(HotkeyFile, DefaultTreeIsWrittenByteForByte)
{
    HotkeyTreeScope tree;
    // Any change to the default commands, their captions, their order or the layout of the text
    // must also be made in the golden file.
    EXPECT_EQ(TreeText(), ReadSourceFile("tests/core/golden/hotkey_tree.cfg"));
}

TEST(HotkeyFile, MenuCommandsAreWrittenWithEmptyNamesAndKeysShown)
{
    HotkeyTreeScope tree;
    SmallMenu small;
    QTE_ImportMenuHotkeys(&small.menu, QTE_GetMenuCommandsNode());
    // The chord is emptied without being applied; the writer still prints an empty chord as "0".
    QTE_FindHotkeyNode("CamUp", QTE_GetHotkeyTreeRoot())->m_nChordLength = 0;
    std::string text = TreeText();
    // Ctrl+N comes out as 17,78, the separator is left out, the nameless item is written as (null)
    // with 0, and the menu group comes before DocCommands.
    EXPECT_NE(text.find("HotkeysTreeRoot\n{\n"
                        "\tMenuCommands\n\t{\n"
                        "\t\tmiFile\n\t\t{\n"
                        "\t\t\tmiNew\t = \t\"17,78\";\n"
                        "\t\t\t(null)\t = \t\"0\";\n"
                        "\t\t}\n"
                        "\t\tmiCompile\t = \t\"120\";\n"
                        "\t}\n"
                        "\tDocCommands\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t\t\tCamUp\t = \t\"0\";\n"), std::string::npos);
}

TEST(HotkeyFile, SavingWritesTheTreeAndKeepsIt)
{
    TempDir dir;
    HotkeyTreeScope tree;
    std::string expected = TreeText();
    FILE* file = fopen(dir.file("editor.cfg").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    QTE_SaveHotkeys(file);
    EXPECT_EQ(TreeText(), expected);
    // Once the tree is freed, a second save writes nothing, so the file holds exactly one copy of
    // the text.
    QTE_FreeHotkeyTree();
    // Without a tree nothing more is written.
    QTE_SaveHotkeys(file);
    fclose(file);
    EXPECT_EQ(dir.read("editor.cfg"), expected);
    EXPECT_EQ(TreeText(), "");
}

TEST(HotkeyFile, WrittenTreeReadsBackUnchanged)
{
    HotkeyTreeScope tree;
    SmallMenu small;
    QTE_ImportMenuHotkeys(&small.menu, QTE_GetMenuCommandsNode());
    std::string edited = TreeText();
    // The first "87" in the text is CamForward's W; the four characters cover the code and its
    // quotes.
    size_t forward = edited.find("\"87\"");
    ASSERT_NE(forward, std::string::npos);
    edited.replace(forward, 4, "\"17,16,87\"");
    ReadHotkeys(edited);
    EXPECT_EQ(Chord("CamForward"), (std::vector<uint8_t>{17, 16, 87}));
    std::string once = TreeText();
    // Reading sorts each group longest chord first.
    EXPECT_NE(once.find("\t\tMain\n\t\t{\n\t\t\tCamForward\t = \t\"17,16,87\";\n"
                        "\t\t\tTurnToEntity\t = \t\"17,84\";\n"),
              std::string::npos);

    // A fresh tree with the same menu reads the sorted text, and writing it again must give the
    // same text, so one pass of sorting is enough to make the file stable.
    QTE_InitHotkeyTree();
    QTE_ImportMenuHotkeys(&small.menu, QTE_GetMenuCommandsNode());
    ReadHotkeys(once);
    EXPECT_EQ(TreeText(), once);
}

TEST(HotkeyFile, SameNameInTwoSetsReadsIntoEach)
{
    HotkeyTreeScope tree;
    ReadHotkeys("HotkeysTreeRoot { DocCommands { Tools {\n"
                "  Select { UnSelect = \"8\"; }\n"
                "  BrushObject { UnSelect = \"46\"; }\n"
                "} } }");
    const qteHotkeyDescriptor_s* select = QTE_FindHotkeyNode("Select", QTE_GetHotkeyTreeRoot());
    const qteHotkeyDescriptor_s* brush = QTE_FindHotkeyNode("BrushObject", QTE_GetHotkeyTreeRoot());
    // const_cast is needed because QTE_FindHotkeyNode takes a non-const start node.
    EXPECT_EQ(QTE_FindHotkeyNode("UnSelect", const_cast<qteHotkeyDescriptor_s*>(select))->m_Chord[0], 8);
    EXPECT_EQ(QTE_FindHotkeyNode("UnSelect", const_cast<qteHotkeyDescriptor_s*>(brush))->m_Chord[0], 46);
}

TEST(HotkeyFile, CommaSeparatedCodesGiveTheChordAndTheMenuShortcut)
{
    HotkeyTreeScope tree;
    SmallMenu small;
    QTE_ImportMenuHotkeys(&small.menu, QTE_GetMenuCommandsNode());
    // Modifier codes map to shortcut flags, 17 to SHORTCUT_CTRL and 18 to SHORTCUT_ALT, as the two
    // menu items show.
    ReadHotkeys("HotkeysTreeRoot { MenuCommands { miFile { miNew = \"17,84\"; } miCompile = \"18,120\"; } }");
    EXPECT_EQ(Chord("miNew"), (std::vector<uint8_t>{17, 84}));
    EXPECT_EQ(small.menu.Child(0)->Child(0)->ShortCut(), SHORTCUT_CTRL | 84);
    EXPECT_EQ(small.menu.Child(1)->ShortCut(), SHORTCUT_ALT | 120);
}

TEST(HotkeyFile, RemovedKeyIsWrittenAsZeroAndNeverMatchesAfterReading)
{
    HotkeyTreeScope tree;
    qteHotkeyDescriptor_s* forward = QTE_FindHotkeyNode("CamForward", QTE_GetHotkeyTreeRoot());
    forward->m_nChordLength = 0;
    QTE_ApplyHotkeyChord(forward);
    std::string text = TreeText();
    EXPECT_NE(text.find("\t\t\tCamForward\t = \t\"0\";\n"), std::string::npos);

    QTE_InitHotkeyTree();
    ReadHotkeys(text);
    // Read back, the removed key is the one-code chord {0} rather than an empty chord.
    EXPECT_EQ(Chord("CamForward"), std::vector<uint8_t>{0});
    QTE_HotkeyExecutor executor("DocCommands.Main");
    // Every code is pressed and then released so that none stays down for the next; none may
    // report CamForward's id 1000.
    for (int code = 1; code < 256; ++code)
    {
        std::vector<int> ids = PressKey(executor, static_cast<uint8_t>(code));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 1000), 0) << code;
        ReleaseKey(executor, static_cast<uint8_t>(code));
    }
}

TEST(HotkeyFile, OverlongCodeEmptiesTheChordWithAMessage)
{
    AppDirectoryScope app;
    HotkeyTreeScope tree;
    // CamForward gets 31 digits, which strtol clamps to LONG_MAX, so its kept code is the low byte
    // of that value. CamBackward gets 32 digits, and its whole chord, the later 83 included, is
    // emptied with one message.
    const std::string longest(31, '7');
    ReadHotkeys("HotkeysTreeRoot { DocCommands { Main {\n"
                "  CamForward = \"17," +
                longest +
                "\";\n"
                "  CamBackward = \"17," +
                longest +
                "7,83\";\n"
                "} } }");
    EXPECT_EQ(Chord("CamForward"),
              (std::vector<uint8_t>{17, static_cast<uint8_t>(strtol(longest.c_str(), nullptr, 10) & 0xFF)}));
    EXPECT_EQ(Chord("CamBackward"), std::vector<uint8_t>{});
    EXPECT_EQ(app.read("conlog.txt"),
              "QTE_RecursiveParseHotKeyTree(): слишком длинный код клавиши для комманды "
              "CamBackward, игнорирую\n");
}

TEST(HotkeyFile, CodesBeyondTheTwentyFourthAreDroppedWithAMessage)
{
    AppDirectoryScope app;
    HotkeyTreeScope tree;
    std::string codes;
    // Thirty codes from 41 to 70; only the first MAX_HOTKEY_CHORD of them, 41 to 64, are kept.
    for (int i = 1; i <= 30; ++i)
        codes += std::to_string(i + 40) + (i < 30 ? "," : "");
    ReadHotkeys("HotkeysTreeRoot { DocCommands { Main { Go3DNav = \"" + codes + "\"; } } }");
    std::vector<uint8_t> chord = Chord("Go3DNav");
    ASSERT_EQ(chord.size(), static_cast<size_t>(MAX_HOTKEY_CHORD));
    EXPECT_EQ(chord.front(), 41);
    EXPECT_EQ(chord.back(), 64);
    EXPECT_EQ(app.read("conlog.txt"),
              "QTE_RecursiveParseHotKeyTree(): больше 24 клавиш в комманде Go3DNav, лишние игнорирую\n");
}

TEST(HotkeyFile, UnknownNamesAreSkippedAndOthersKeepTheirDefaults)
{
    HotkeyTreeScope tree;
    // The unknown group's CamForward is not applied, the unknown name is skipped, and Main, which
    // is a group, takes no chord from "7".
    ReadHotkeys("HotkeysTreeRoot { Nowhere { CamForward = \"1\"; } DocCommands { Main {\n"
                "  Unknown = \"5\"; CamLeft = \"100\"; Main = \"7\";\n"
                "} } }");
    EXPECT_EQ(Chord("CamForward"), std::vector<uint8_t>{87});
    EXPECT_EQ(Chord("CamLeft"), std::vector<uint8_t>{100});
    EXPECT_EQ(Chord("Go3DNav"), std::vector<uint8_t>{90});
    EXPECT_EQ(QTE_FindHotkeyNode("Main", QTE_GetHotkeyTreeRoot())->m_nChordLength, 0);
}

class HotkeyFileOnDisk : public testing::Test
{
protected:
    // The members are built before this body runs, so the app directory exists when the pak is
    // written, and QTE_FS_Init runs only after the pak is in place.
    HotkeyFileOnDisk()
    {
        app.dir().write("zzzeditor.pak", PakBuilder().add("readme.txt", "data").build());
        QTE_FS_Init();
    }
    // The file system is shut down before the members' destructors free the tree and then the app
    // directory.
    ~HotkeyFileOnDisk() override { QTE_FS_Shutdown(); }

    AppDirectoryScope app;
    HotkeyTreeScope tree;
};

TEST_F(HotkeyFileOnDisk, WithoutEditorCfgTheDefaultsStaySilently)
{
    // No editor.cfg exists, so the defaults stay and nothing is logged.
    QTE_LoadHotkeyManagerKeys();
    EXPECT_EQ(Chord("CamForward"), std::vector<uint8_t>{87});
    EXPECT_EQ(app.read("conlog.txt"), "");
}

TEST_F(HotkeyFileOnDisk, EditorCfgWithoutTheTreeSaysSo)
{
    app.dir().write("editor.cfg", "EditorOptions { m_flFov = 90; }\n");
    QTE_LoadHotkeyManagerKeys();
    EXPECT_EQ(Chord("CamForward"), std::vector<uint8_t>{87});
    EXPECT_EQ(app.read("conlog.txt"),
              "QTE_LoadHotkeyManagerKeys(): отсутсвует дерево горячих клавиш, возможно "
              "кривой файл конфигураци\n");
}

TEST_F(HotkeyFileOnDisk, MenuIsImportedThenChordsAreRead)
{
    app.dir().write("editor.cfg",
                    "EditorOptions { m_flFov = 90; }\n"
                    "HotkeysTreeRoot\n{\n\tMenuCommands\n\t{\n\t\tmiCompile\t = \t\"17,120\";\n\t}\n"
                    "\tDocCommands\n\t{\n\t\tMain\n\t\t{\n\t\t\tCamForward\t = \t\"38\";\n\t\t}\n\t}\n}\n");
    SmallMenu small;
    // Registering the menu imports it and then reads editor.cfg, so the file's miCompile chord
    // reaches the menu item as Ctrl with 120.
    QTE_RegisterMenuHotkeys(&small.menu);
    EXPECT_EQ(Chord("CamForward"), std::vector<uint8_t>{38});
    EXPECT_EQ(small.menu.Child(1)->ShortCut(), SHORTCUT_CTRL | 120);
    EXPECT_EQ(app.read("conlog.txt"), "");
}
