#include "document/HistoryTracker.h"

#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "document/HistoryListView.h"
#include "document/ObjectAction.h"
#include "document/SelectionStatus.h"

#include <cstdio>

namespace
{
// More actions than this are dropped silently: the list indexes must stay below the redo-entry bit.
constexpr size_t MAX_UNDO_ACTIONS = size_t(1) << 29;

// A step is named by the first of its actions. The redo list holds a step's actions last first, so
// there its name comes from the end of its run.
void AddGroupEntries(QTE_HistoryListView* view, const std::vector<QTE_ObjectAction*>& list, int32_t dataBits,
                     bool lastFirst, int* entries)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0 && list[i]->m_iGroupId == list[i - 1]->m_iGroupId)
            continue;
        size_t end = i;
        while (end + 1 < list.size() && list[end + 1]->m_iGroupId == list[i]->m_iGroupId)
            ++end;
        view->AddEntry(list[lastFirst ? end : i]->Name(), static_cast<int32_t>(i) | dataBits);
        ++*entries;
    }
}
} // namespace

QTE_HistoryTracker::QTE_HistoryTracker(QTE_Document* document) : m_pDocument(document) {}

QTE_HistoryTracker::~QTE_HistoryTracker()
{
    for (QTE_ObjectAction* action : m_UndoList)
        delete action;
    for (QTE_ObjectAction* action : m_RedoList)
        delete action;
}

void QTE_HistoryTracker::PushAction(QTE_ObjectAction* action)
{
    if (m_UndoList.size() > MAX_UNDO_ACTIONS)
    {
        delete action;
        return;
    }
    if (!m_bGroupOpen)
        ++m_iGroupCounter;
    action->m_iGroupId = m_iGroupCounter;
    action->m_pDocument = m_pDocument;
    m_UndoList.push_back(action);
    ClearRedo();
    MarkChange(action);
    // A group's list entry is whole once it ends: refilling the list at each of its actions would cost
    // the square of their number.
    if (!m_bGroupOpen)
        RefreshList();
}

void QTE_HistoryTracker::BeginGroup()
{
    m_bGroupOpen = true;
    ++m_iGroupCounter;
}

void QTE_HistoryTracker::EndGroup()
{
    m_bGroupOpen = false;
    RefreshList();
}

// The action moves before it runs, so whatever it does sees the lists in their new state.
void QTE_HistoryTracker::UndoOne()
{
    QTE_ObjectAction* action = m_UndoList.back();
    m_UndoList.pop_back();
    m_RedoList.push_back(action);
    action->Undo();
    MarkChange(action);
}

void QTE_HistoryTracker::RedoOne()
{
    QTE_ObjectAction* action = m_RedoList.back();
    m_RedoList.pop_back();
    m_UndoList.push_back(action);
    action->Redo();
    MarkChange(action);
}

void QTE_HistoryTracker::Undo()
{
    RequestRedraw();
    if (m_OpenEdit)
        m_OpenEdit(true);
    if (!m_UndoList.empty())
    {
        int32_t group = m_UndoList.back()->m_iGroupId;
        UndoOne();
        while (!m_UndoList.empty() && m_UndoList.back()->m_iGroupId == group)
            UndoOne();
        RefreshList();
        ShowSelection();
    }
    if (m_OpenEdit)
        m_OpenEdit(false);
}

void QTE_HistoryTracker::Redo()
{
    RequestRedraw();
    if (m_OpenEdit)
        m_OpenEdit(true);
    if (!m_RedoList.empty())
    {
        int32_t group = m_RedoList.back()->m_iGroupId;
        RedoOne();
        while (!m_RedoList.empty() && m_RedoList.back()->m_iGroupId == group)
            RedoOne();
        RefreshList();
        ShowSelection();
    }
    if (m_OpenEdit)
        m_OpenEdit(false);
}

void QTE_HistoryTracker::FillList(QTE_HistoryListView* view) const
{
    view->Clear();
    int undoEntries = 0;
    int redoEntries = 0;
    AddGroupEntries(view, m_UndoList, 0, false, &undoEntries);
    view->AddEntry("------------", SEPARATOR_DATA);
    AddGroupEntries(view, m_RedoList, REDO_ENTRY_BIT, true, &redoEntries);
    char text[32];
    snprintf(text, sizeof(text), "%d вып.", undoEntries);
    view->SetStatusPanel(0, text);
    snprintf(text, sizeof(text), "%d отм.", redoEntries);
    view->SetStatusPanel(1, text);
}

void QTE_HistoryTracker::JumpTo(int32_t data)
{
    if (data < 0)
        return;
    if (data & REDO_ENTRY_BIT)
    {
        size_t k = static_cast<size_t>(data & ~REDO_ENTRY_BIT);
        while (m_RedoList.size() > k)
            Redo();
        return;
    }
    size_t k = static_cast<size_t>(data);
    while (m_UndoList.size() > k)
        Undo();
}

void QTE_HistoryTracker::JoinLaterSteps(int32_t group)
{
    for (QTE_ObjectAction* action : m_UndoList)
    {
        if (action->m_iGroupId > group)
            action->m_iGroupId = group;
    }
    RefreshList();
}

void QTE_HistoryTracker::Withdraw(int32_t group)
{
    RequestRedraw();
    while (!m_UndoList.empty() && m_UndoList.back()->m_iGroupId >= group)
        UndoOne();
    ClearRedo();
    RefreshList();
    ShowSelection();
}

// Taking a step back past a save changes the map as much as the step itself did.
void QTE_HistoryTracker::MarkChange(const QTE_ObjectAction* action)
{
    if (m_pDocument && action->ChangesMap())
        m_pDocument->MarkModified();
}

void QTE_HistoryTracker::ClearRedo()
{
    for (QTE_ObjectAction* action : m_RedoList)
        delete action;
    m_RedoList.clear();
}

void QTE_HistoryTracker::RequestRedraw()
{
    if (m_pDocument)
        m_pDocument->RequestRedraw();
}

void QTE_HistoryTracker::RefreshList()
{
    if (m_pDocument)
        m_pDocument->RefreshHistoryList();
}

void QTE_HistoryTracker::ShowSelection() const
{
    // The panel is the active map's.
    if (m_pDocument && m_pDocument == QTE_GetActiveDocument())
        QTE_ShowSelectionStatus(*m_pDocument);
}
