/*
 * Tests how the hotkey settings views are filled, through recording fakes of QTE_HotkeyTreeView
 * and QTE_HotkeyKeyList that store each item or row they receive. QTE_FillHotkeyTree clears the
 * view, adds the root caption and then adds every group under the index its parent item got.
 * QTE_FillHotkeyList clears the list and adds a group's commands sorted by caption, with their
 * chords as text. It keeps the same order in the group's m_DisplayList, so a row number leads back
 * to its node.
 */
#include "core/HotkeySettings.h"

#include "core/HotkeyTree.h"
#include "tests/support/HotkeyKeyboard.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct TreeItem
{
    // Index that AddItem returned for the parent item, or -1 for the top item.
    int parent;
    std::string caption;
    const qteHotkeyDescriptor_s* group;
    bool operator==(const TreeItem&) const = default;
};

class RecordingTreeView : public QTE_HotkeyTreeView
{
public:
    void Clear() override { items.clear(); }
    // The returned position in items is the parent index that later items receive.
    int AddItem(int parent, const char* caption, qteHotkeyDescriptor_s* group) override
    {
        items.push_back({parent, caption, group});
        return static_cast<int>(items.size()) - 1;
    }
    std::vector<TreeItem> items;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

class RecordingKeyList : public QTE_HotkeyKeyList
{
public:
    void DeleteAllRows() override { rows.clear(); }
    void AppendRow(const char* key, const char* value) override { rows.emplace_back(key, value); }
    Rows rows;
};

qteHotkeyDescriptor_s* FindHotkey(const char* name)
{
    return QTE_FindHotkeyNode(name, QTE_GetHotkeyTreeRoot());
}
} // namespace

TEST(HotkeySettings, TreeViewShowsEveryGroupUnderTheRootCaption)
{
    HotkeyTreeScope tree;
    RecordingTreeView view;
    // A left-over item shows that the view is cleared first.
    view.items.push_back({-1, "left over", nullptr});
    QTE_FillHotkeyTree(view);
    // DocCommands at index 2 is the parent of Main, Tools and TextureHistory, and Tools at index 4
    // is the parent of the three tool sets; MenuCommands has no groups because no menu was
    // imported.
    const std::vector<TreeItem> expected = {
        {-1, "Все", nullptr},
        {0, "Команды главного меню", FindHotkey("MenuCommands")},
        {0, "Команды документа", FindHotkey("DocCommands")},
        {2, "Основные", FindHotkey("Main")},
        {2, "Инструменты", FindHotkey("Tools")},
        {4, "Выделение", FindHotkey("Select")},
        {4, "Точечная сущность", FindHotkey("PointEntity")},
        {4, "Брашевый объект", FindHotkey("BrushObject")},
        {2, "Последние текстуры", FindHotkey("TextureHistory")},
    };
    EXPECT_EQ(view.items, expected);

    QTE_FreeHotkeyTree();
    QTE_FillHotkeyTree(view);
    EXPECT_EQ(view.items, expected) << "without a tree the view is left alone";
}

TEST(HotkeySettings, KeyListShowsCommandsByCaptionWithTheirChords)
{
    HotkeyTreeScope tree;
    RecordingKeyList list;
    list.rows.emplace_back("left", "over");
    QTE_FillHotkeyList(list, FindHotkey("Select"));
    EXPECT_EQ(list.rows, (Rows{{"Захватить объекты в области", "Enter"},
                               {"Клонировать выделение", "Пробел"},
                               {"Отменить выделение", "Escape"}}));
    const qteHotkeyDescriptor_s* select = FindHotkey("Select");
    ASSERT_EQ(select->m_DisplayList.count, 3u);
    EXPECT_STREQ(select->m_DisplayList[1]->m_szName, "CloneSelection") << "row n is display-list entry n";

    QTE_FillHotkeyList(list, FindHotkey("Main"));
    ASSERT_EQ(list.rows.size(), 17u);
    EXPECT_EQ(list.rows[0], (std::pair<std::string, std::string>{"Включить консоль", "~"}));
    const qteHotkeyDescriptor_s* main = FindHotkey("Main");
    // The set itself is sorted longest chord first for the executor.
    EXPECT_EQ(main->m_pChilds[0]->m_nChordLength, 2);
    // The set's m_pChilds order differs from the list's caption order, so rows are matched to
    // names through m_DisplayList.
    std::map<std::string, std::string> chordByName;
    for (uint32_t row = 0; row < main->m_DisplayList.count; ++row)
        chordByName[main->m_DisplayList[row]->m_szName] = list.rows[row].second;
    EXPECT_EQ(chordByName["TurnToEntity"], "Ctrl-T");
    EXPECT_EQ(chordByName["MaximizeViewport"], "Shift-Z");
    EXPECT_EQ(chordByName["CamRotL"], "СтрелкаВлево");

    QTE_FillHotkeyList(list, nullptr);
    EXPECT_EQ(list.rows, Rows{});
}

TEST(HotkeySettings, CaptionsCompareAsUnsignedBytesAndGroupsAreLeftOut)
{
    HotkeyTreeScope tree;
    qteHotkeyDescriptor_s* group = QTE_CreateHotkeyGroupNode("Mixed", "Смесь", QTE_GetHotkeyTreeRoot());
    // Compared as unsigned bytes, the captions put A before b and the Latin ones before the
    // Cyrillic ones; the Sub group is left out, and NoKey shows an empty chord.
    for (const char* caption : {"b", "Я", "A"})
    {
        qteHotkeyDescriptor_s* command = QTE_CreateHotkeyCommandNode(caption, caption, group);
        QTE_AppendHotkeyCode(command, 112);
    }
    QTE_CreateHotkeyGroupNode("Sub", "Подгруппа", group);
    QTE_CreateHotkeyCommandNode("NoKey", "Без клавиши", group);
    RecordingKeyList list;
    QTE_FillHotkeyList(list, group);
    EXPECT_EQ(list.rows, (Rows{{"A", "F1"}, {"b", "F1"}, {"Без клавиши", ""}, {"Я", "F1"}}));
}
