/*
 * Tests QTE_HistoryTracker's undo and redo lists, group ids, list-view filling, jumps, joining and
 * withdrawal. LoggingAction records each Undo, Redo and destruction in a shared log, so the tests
 * can check both the order of calls and which actions the tracker deletes. Actions are pushed as
 * raw pointers and the tracker deletes the ones it drops, as the "~" entries show.
 * RecordedHistoryList keeps what FillList writes: one entry per group with its data value, and the
 * two status panel texts.
 */
#include "document/HistoryTracker.h"

#include "document/HistoryListView.h"
#include "document/ObjectAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes "u<name>" or "r<name>" into a shared log when undone or redone, and "~<name>" when deleted.
class LoggingAction : public QTE_ObjectAction
{
public:
    LoggingAction(std::string name, std::vector<std::string>* log) : m_Name(std::move(name)), m_pLog(log) {}
    // The log must outlive the action, because the destructor writes to it.
    ~LoggingAction() override { m_pLog->push_back("~" + m_Name); }
    void Undo() override { m_pLog->push_back("u" + m_Name); }
    void Redo() override { m_pLog->push_back("r" + m_Name); }
    const char* Name() const override { return m_Name.c_str(); }

private:
    std::string m_Name;
    std::vector<std::string>* m_pLog;
};

struct RecordedHistoryList : QTE_HistoryListView
{
    std::vector<std::pair<std::string, int32_t>> entries;
    std::string panels[2];

    void Clear() override { entries.clear(); }
    void AddEntry(const char* text, int32_t data) override { entries.emplace_back(text, data); }
    void SetStatusPanel(int panel, const char* text) override { panels[panel] = text; }
};

class HistoryTrackerTest : public ::testing::Test
{
protected:
    // Declared before history, so it is destroyed after the tracker and its actions can still log
    // their deletion.
    std::vector<std::string> log;
    QTE_HistoryTracker history{nullptr};

    // Returns the raw pointer so a test can read the group id the tracker assigned.
    LoggingAction* Push(const char* name)
    {
        auto* action = new LoggingAction(name, &log);
        history.PushAction(action);
        return action;
    }
    // A(1), then B and C in group 2.
    void PushABC()
    {
        Push("A");
        history.BeginGroup();
        Push("B");
        Push("C");
        history.EndGroup();
    }
};
} // namespace

TEST_F(HistoryTrackerTest, GroupIdsCountPushesOutsideGroupsAndGroupsOnce)
{
    // Outside a group each push takes the next id: 1, 2, 3.
    EXPECT_EQ(Push("A")->m_iGroupId, 1);
    EXPECT_EQ(Push("B")->m_iGroupId, 2);
    EXPECT_EQ(Push("C")->m_iGroupId, 3);

    QTE_HistoryTracker grouped(nullptr);
    auto* a = new LoggingAction("a", &log);
    auto* b = new LoggingAction("b", &log);
    auto* c = new LoggingAction("c", &log);
    grouped.BeginGroup();
    grouped.PushAction(a);
    grouped.PushAction(b);
    // Every action of the group shares id 1, and the next push outside a group takes 2.
    grouped.EndGroup();
    grouped.PushAction(c);
    EXPECT_EQ(a->m_iGroupId, 1);
    EXPECT_EQ(b->m_iGroupId, 1);
    EXPECT_EQ(c->m_iGroupId, 2);
}

TEST_F(HistoryTrackerTest, UndoAndRedoWholeGroupsNewestFirst)
{
    PushABC();
    // One Undo undoes the whole of group 2, C before B, and the redo list keeps them in the order
    // undone.
    history.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"uC", "uB"}));
    ASSERT_EQ(history.m_UndoList.size(), 1u);
    EXPECT_STREQ(history.m_UndoList[0]->Name(), "A");
    ASSERT_EQ(history.m_RedoList.size(), 2u);
    EXPECT_STREQ(history.m_RedoList[0]->Name(), "C");
    EXPECT_STREQ(history.m_RedoList[1]->Name(), "B");

    log.clear();
    // Redo replays the group oldest first, B then C, and returns both to the undo list beside A.
    history.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"rB", "rC"}));
    EXPECT_EQ(history.m_UndoList.size(), 3u);
    EXPECT_TRUE(history.m_RedoList.empty());
}

TEST_F(HistoryTrackerTest, PushAfterUndoDeletesTheUndoneActions)
{
    PushABC();
    history.Undo();
    log.clear();
    // Pushing after an undo deletes the redo list's actions in its order, C then B. The later Redo
    // then has nothing to do, and the undo list holds A and D.
    Push("D");
    EXPECT_EQ(log, (std::vector<std::string>{"~C", "~B"}));
    log.clear();
    history.Redo();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(history.m_UndoList.size(), 2u);
}

TEST_F(HistoryTrackerTest, UndoAndRedoOnEmptyListsDoNothing)
{
    history.Undo();
    history.Redo();
    EXPECT_TRUE(log.empty());
}

TEST_F(HistoryTrackerTest, ListShowsOneEntryPerGroupAndTheCounts)
{
    PushABC();
    RecordedHistoryList list;
    // Undo-list groups come first, oldest first, with their index as data (0, 1). A separator with
    // INT32_MIN follows, and then the redo groups. The panels give the count of groups on each
    // side.
    history.FillList(&list);
    using Entry = std::pair<std::string, int32_t>;
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"A", 0}, {"B", 1}, {"------------", INT32_MIN}}));
    EXPECT_EQ(list.panels[0], "2 вып.");
    EXPECT_EQ(list.panels[1], "0 отм.");

    // Undone, the group keeps the name of its first action, though the redo list holds it last.
    history.Undo();
    history.FillList(&list);
    // The undone group's data is its redo-list index, 0, with 0x40000000 set.
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"A", 0}, {"------------", INT32_MIN}, {"B", 0x40000000}}));
    EXPECT_EQ(list.panels[0], "1 вып.");
    EXPECT_EQ(list.panels[1], "1 отм.");
}

TEST_F(HistoryTrackerTest, JumpToUndoesOrRedoesDownToTheChosenGroup)
{
    PushABC();
    // Jumping to the separator's data does nothing.
    history.JumpTo(INT32_MIN);
    EXPECT_TRUE(log.empty());

    // JumpTo(n) undoes from the newest group down to undo entry n, inclusive. Entry 1 is B's
    // group, and a following JumpTo(0) undoes A as well, emptying the undo list.
    history.JumpTo(1);
    EXPECT_EQ(log, (std::vector<std::string>{"uC", "uB"}));
    history.JumpTo(0);
    EXPECT_EQ(log, (std::vector<std::string>{"uC", "uB", "uA"}));
    EXPECT_TRUE(history.m_UndoList.empty());

    // The redo list is [C, B, A]: entry 1 (B's group) redoes A, then B and C.
    log.clear();
    history.JumpTo(0x40000000 | 1);
    EXPECT_EQ(log, (std::vector<std::string>{"rA", "rB", "rC"}));
}

// Steps joined to an earlier group are undone and redone with it, in one move.
TEST_F(HistoryTrackerTest, StepsJoinedToAGroupAreUndoneAndRedoneWithIt)
{
    PushABC();
    Push("D");
    Push("E");
    // D and E were pushed as groups 3 and 4; joining them to group 2 makes one Undo take back four
    // actions newest first, and one Redo replay them in push order.
    history.JoinLaterSteps(2);
    history.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"uE", "uD", "uC", "uB"}));
    log.clear();
    history.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"rB", "rC", "rD", "rE"}));
}

// A withdrawn group and the steps after it are undone and forgotten: nothing is left to redo, and the
// steps before stay done.
TEST_F(HistoryTrackerTest, AWithdrawnGroupAndTheStepsAfterItAreUndoneAndForgotten)
{
    PushABC();
    Push("D");
    history.Withdraw(2);
    // Every undo happens before any deletion, and both run newest first.
    EXPECT_EQ(log, (std::vector<std::string>{"uD", "uC", "uB", "~D", "~C", "~B"}));
    EXPECT_TRUE(history.m_RedoList.empty());
    ASSERT_EQ(history.m_UndoList.size(), 1u);
    EXPECT_STREQ(history.m_UndoList[0]->Name(), "A");
}
