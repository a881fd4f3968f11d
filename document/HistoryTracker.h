#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QTE_Document;
class QTE_HistoryListView;
class QTE_ObjectAction;

// A document's undo and redo stacks. Actions pushed while a group is open share one group id and are
// undone and redone together. The tracker owns every action it holds.
class QTE_HistoryTracker
{
public:
    // Data value of the separator line between the undo and the redo entries.
    static constexpr int32_t SEPARATOR_DATA = INT32_MIN;
    // Bit of the data value that marks a redo entry.
    static constexpr int32_t REDO_ENTRY_BIT = 0x40000000;

    // Oldest first.
    std::vector<QTE_ObjectAction*> m_UndoList;
    // The action to be redone next is the last one.
    std::vector<QTE_ObjectAction*> m_RedoList;
    // The group id handed out last.
    int32_t m_iGroupCounter = 0;
    bool m_bGroupOpen = false;
    QTE_Document* m_pDocument;
    // Filled by a tool that keeps an edit open over many frames: called with true before Undo and Redo
    // move through the steps, so that the edit is recorded first, and with false after them.
    std::function<void(bool before)> m_OpenEdit;

    explicit QTE_HistoryTracker(QTE_Document* document);
    ~QTE_HistoryTracker();
    QTE_HistoryTracker(const QTE_HistoryTracker&) = delete;
    QTE_HistoryTracker& operator=(const QTE_HistoryTracker&) = delete;

    // Takes ownership in every case; the redo list is dropped for good.
    void PushAction(QTE_ObjectAction* action);
    // Groups do not nest: a second BeginGroup starts a new id.
    void BeginGroup();
    void EndGroup();
    void Undo();
    void Redo();
    // One entry per group of each list, the separator between them, the counts in the status panels.
    void FillList(QTE_HistoryListView* view) const;
    // Undoes or redoes up to and including the group of the clicked entry.
    void JumpTo(int32_t data);
    // The steps done after the group become part of it.
    void JoinLaterSteps(int32_t group);
    // Undoes the group and every step after it, and forgets them: they are neither done nor to be redone.
    void Withdraw(int32_t group);

private:
    void UndoOne();
    void RedoOne();
    void ClearRedo();
    void MarkChange(const QTE_ObjectAction* action);
    void RequestRedraw();
    void RefreshList();
    // The selection panel after undo or redo moved the selection.
    void ShowSelection() const;
};
