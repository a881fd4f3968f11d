/*
 * Keeps the map's exchange record, pairing it with the document's viewports and an edit-time
 * stopwatch. StoreViews fills the record from the views before handing out a pointer to it.
 * RestoreViews overwrites it from a raw block and pushes the views back out. AccumulateEditTime
 * folds the stopwatch into the record's edit time.
 */
#include "document/StatManager.h"

#include "core/Stopwatch.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/DocumentViews.h"

#include <cstring>

namespace
{
// Calls the function with each viewport of the document's window that is there.
template <typename Function> void ForEachView(QTE_Document* document, Function function)
{
    // A null document, a window without views or an absent viewport is skipped, so nothing is
    // stored or restored for it.
    QTE_DocumentViews* views = document ? document->m_pViews : nullptr;
    if (!views)
        return;
    for (int i = 0; i < QTE_DocumentViews::VIEWPORT_COUNT; ++i)
        if (QTE_RecordedView* view = views->GetRecordedView(i))
            function(i, *view);
}
} // namespace

QTE_StatManager::QTE_StatManager(QTE_Document* document)
    : m_Record(), m_pDocument(document), m_pStopwatch(std::make_unique<QTE_Stopwatch>())
{
    QTE_BoundedCopy(m_Record.source, sizeof(m_Record.source), "С нуля");
    m_pStopwatch->Start();
}

QTE_StatManager::~QTE_StatManager() = default;

ExchangeMapInfo* QTE_StatManager::StoreViews()
{
    ForEachView(m_pDocument, [this](int i, QTE_RecordedView& view)
                { view.StoreView(m_Record.cameras[i], m_Record.viewModes[i], m_Record.renderTypes[i]); });
    return &m_Record;
}

void QTE_StatManager::RestoreViews(const void* block)
{
    // The whole record is copied byte for byte first, so the block must hold at least
    // sizeof(ExchangeMapInfo) bytes; the views are then set from the copied fields.
    memcpy(&m_Record, block, sizeof(m_Record));
    ForEachView(m_pDocument, [this](int i, QTE_RecordedView& view)
                { view.RestoreView(m_Record.cameras[i], m_Record.viewModes[i], m_Record.renderTypes[i]); });
}

void QTE_StatManager::AccumulateEditTime()
{
    // Restarting right after adding means each interval is counted once; the elapsed value is cut
    // to int32_t.
    m_Record.editTime += static_cast<int32_t>(m_pStopwatch->Elapsed());
    m_pStopwatch->Start();
}
