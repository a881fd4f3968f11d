/*
 * Checks the command sets that DocCommands registers in the hotkey tree against ExpectedSets, a
 * table giving each command's name, caption, default key chord, id and flags in registration
 * order. One test walks the group nodes under the DocCommands node and compares every child with
 * that table. Another drives a QTE_HotkeyExecutor per set, pressing each chord through the test
 * keyboard helpers and expecting exactly that command's id. Each test opens a HotkeyTreeScope
 * first, so the tree exists while it runs.
 */
#include "core/DocCommands.h"

#include "core/HotkeyCommandSet.h"
#include "core/HotkeyTree.h"
#include "core/KeyStates.h"
#include "core/MenuNode.h"
#include "tests/support/HotkeyKeyboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// One expected hotkey node: chord is the key codes pressed in order, id is what the executor
// reports when the chord fires, and flags is compared with the node's m_nFlags as is.
struct Command
{
    std::string name;
    std::string caption;
    std::vector<uint8_t> chord;
    int id;
    uint32_t flags;
};

// One expected set, found by its dotted path from the tree root; commands must appear in the order
// the set's group node holds them.
struct Set
{
    const char* dottedName;
    const char* caption;
    std::vector<Command> commands;
};

// Ids restart at 1000 in each set, so the same id in two sets is expected, and within Main they do
// not follow list order (CamBackward is 1002, CamLeft 1001), so order and id are checked
// separately; Main's first command alone has id 0 and flags 0.
std::vector<Set> ExpectedSets()
{
    std::vector<Set> sets = {
        {"DocCommands.Main",
         "Основные",
         {
             {"Go3DNav", "Включить обзор в 3D", {90}, 0, 0},
             {"CamForward", "Камера: вперед", {87}, 1000, 4},
             {"CamBackward", "Камера: назад", {83}, 1002, 4},
             {"CamLeft", "Камера: Влево", {65}, 1001, 4},
             {"CamRight", "Камера: Вправо", {68}, 1003, 4},
             {"CamUp", "Камера: Вверх", {32}, 1004, 4},
             {"CamRotL", "Камера: поворот влево", {37}, 1011, 4},
             {"CamRotR", "Камера: поворот вправо", {39}, 1012, 4},
             {"CamRotU", "Камера: поворот вверх", {38}, 1013, 4},
             {"CamRotD", "Камера: поворот вниз", {40}, 1014, 4},
             {"CycleViewportProjection", "Переключить проекцию", {9}, 1005, 4},
             {"CycleViewportRendermode", "Переключить режим отрисовки", {20}, 1006, 4},
             {"ToggleConsole", "Включить консоль", {192}, 1007, 4},
             {"TurnToEntity", "Преобразовать в сущность", {17, 84}, 1008, 4},
             {"DeleteObject", "Удалить объект", {46}, 1009, 4},
             {"MaximizeViewport", "Развернуть вьюпорт", {16, 90}, 1010, 4},
             {"GoGaem", "Переключиться в симуляцию игры", {16, 71}, 1015, 4},
         }},
        {"DocCommands.Tools.Select",
         "Выделение",
         {
             {"CloneSelection", "Клонировать выделение", {32}, 1000, 0},
             {"GrabObjects", "Захватить объекты в области", {13}, 1001, 0},
             {"UnSelect", "Отменить выделение", {27}, 1002, 0},
         }},
        {"DocCommands.Tools.PointEntity",
         "Точечная сущность",
         {{"CreateEntity", "Создать сущность", {13}, 1000, 0}}},
        {"DocCommands.Tools.BrushObject",
         "Брашевый объект",
         {
             {"CreateBrush", "Создать браш", {13}, 1000, 0},
             {"UnSelect", "Отменить выделение", {27}, 1001, 0},
         }},
        {"DocCommands.TextureHistory", "Последние текстуры", {}},
    };
    // Fills the texture history set: for n from 0 to 9 the name counts from 1, the caption from 0,
    // the key is digits[n] and the id is 1000 + n, so n = 9 gives Texture10, a caption ending in
    // 9, key '0' and id 1009.
    const char digits[] = "1234567890";
    for (int n = 0; n < 10; ++n)
        sets.back().commands.push_back({"Texture" + std::to_string(n + 1),
                                        "Текстура " + std::to_string(n),
                                        {static_cast<uint8_t>(digits[n])},
                                        1000 + n,
                                        0});
    return sets;
}

// Copies the node's chord array up to m_nChordLength so it compares directly with Command::chord.
std::vector<uint8_t> ChordOf(const qteHotkeyDescriptor_s* node)
{
    return std::vector<uint8_t>(node->m_Chord, node->m_Chord + node->m_nChordLength);
}

// Names of a group's direct children in stored order, so one comparison checks both order and
// count.
std::vector<std::string> ChildNames(const qteHotkeyDescriptor_s* group)
{
    std::vector<std::string> names;
    for (const qteHotkeyDescriptor_s* child : group->m_pChilds)
        names.push_back(child->m_szName);
    return names;
}
} // namespace

TEST(DocCommands, SetsHoldTheirCommandsInRegistrationOrder)
{
    HotkeyTreeScope tree;
    // DocCommands is found by name from the root; its three children must come in this order,
    // which is also what makes m_pChilds[1] the Tools group below.
    const qteHotkeyDescriptor_s* docCommands = QTE_FindHotkeyNode("DocCommands", QTE_GetHotkeyTreeRoot());
    ASSERT_NE(docCommands, nullptr);
    EXPECT_EQ(ChildNames(docCommands), (std::vector<std::string>{"Main", "Tools", "TextureHistory"}));
    const qteHotkeyDescriptor_s* tools = docCommands->m_pChilds[1];
    EXPECT_STREQ(tools->m_szCaption, "Инструменты");
    EXPECT_EQ(ChildNames(tools), (std::vector<std::string>{"Select", "PointEntity", "BrushObject"}));

    // Each group comes from its set's object hotkey manager, must carry HOTKEY_GROUP and hold
    // exactly the expected commands in order, each pointing back to the group as parent and with
    // m_ShortCut still 0.
    for (const Set& expected : ExpectedSets())
    {
        SCOPED_TRACE(expected.dottedName);
        QTE_ObjectHotkeyManager* set = QTE_FindObjectHotkeyManager(expected.dottedName);
        ASSERT_NE(set, nullptr);
        const qteHotkeyDescriptor_s* group = set->m_pGroupDescriptor;
        EXPECT_STREQ(group->m_szCaption, expected.caption);
        EXPECT_EQ(group->m_nFlags, HOTKEY_GROUP);
        ASSERT_EQ(group->m_pChilds.count, expected.commands.size());
        for (size_t i = 0; i < expected.commands.size(); ++i)
        {
            const Command& command = expected.commands[i];
            const qteHotkeyDescriptor_s* node = group->m_pChilds[static_cast<uint32_t>(i)];
            SCOPED_TRACE(command.name);
            EXPECT_STREQ(node->m_szName, command.name.c_str());
            EXPECT_STREQ(node->m_szCaption, command.caption.c_str());
            EXPECT_EQ(ChordOf(node), command.chord);
            EXPECT_EQ(node->m_nCommandId, command.id);
            EXPECT_EQ(node->m_nFlags, command.flags);
            EXPECT_EQ(node->m_ShortCut, 0);
            EXPECT_EQ(node->m_pParent, group);
        }
    }
    // Two-key chords also yield a default shortcut: {17, 84} is expected as SHORTCUT_CTRL | 84 and
    // {16, 90} as SHORTCUT_SHIFT | 90, the last key combined with a modifier flag.
    const qteHotkeyDescriptor_s* turnToEntity = QTE_FindHotkeyNode("TurnToEntity", QTE_GetHotkeyTreeRoot());
    EXPECT_EQ(turnToEntity->m_DefaultShortCut, SHORTCUT_CTRL | 84);
    const qteHotkeyDescriptor_s* maximize = QTE_FindHotkeyNode("MaximizeViewport", QTE_GetHotkeyTreeRoot());
    EXPECT_EQ(maximize->m_DefaultShortCut, SHORTCUT_SHIFT | 90);
}

TEST(DocCommands, EachDefaultChordReportsItsOwnId)
{
    HotkeyTreeScope tree;
    for (const Set& set : ExpectedSets())
    {
        QTE_HotkeyExecutor executor(set.dottedName);
        for (const Command& command : set.commands)
        {
            SCOPED_TRACE(std::string(set.dottedName) + "." + command.name);
            // Each press overwrites reported, so only the ids fired by the chord's last key are
            // checked; whatever earlier keys fired is dropped.
            std::vector<int> reported;
            for (uint8_t code : command.chord)
                reported = PressKey(executor, code);
            EXPECT_EQ(reported, std::vector<int>{command.id});
            // Releasing every key, clearing the global key states and resetting the executor's
            // fired record keeps the next command's chord from seeing this one's keys.
            for (uint8_t code : command.chord)
                ReleaseKey(executor, code);
            QTE_ClearKeyStates();
            executor.ResetFired();
        }
    }
}

TEST(DocCommands, EscapeDependsOnTheActiveTool)
{
    HotkeyTreeScope tree;
    // Key 27 is bound in both tool sets with different ids, 1001 in BrushObject and 1002 in
    // Select; each executor answers only from its own set.
    QTE_HotkeyExecutor brush("DocCommands.Tools.BrushObject");
    QTE_HotkeyExecutor select("DocCommands.Tools.Select");
    EXPECT_EQ(PressKey(brush, 27), std::vector<int>{1001});
    EXPECT_EQ(PressKey(select, 27), std::vector<int>{1002});
}

TEST(DocCommands, KeyZeroIsTheTenthTexture)
{
    HotkeyTreeScope tree;
    QTE_HotkeyExecutor history("DocCommands.TextureHistory");
    // '0' is the last entry of the digits table, n = 9, so the id is 1000 + 9.
    EXPECT_EQ(PressKey(history, '0'), std::vector<int>{1009});
}
