#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <memory>

class QTE_Document;
struct QTE_Stopwatch;

// The information about a map that travels with it: where it came from, the time spent editing it
// and the document window's four views, so that a reopened map shows the same views.
class QTE_StatManager
{
public:
    // A new map's record: all zero but the source text "С нуля"; the stopwatch starts.
    explicit QTE_StatManager(QTE_Document* document);
    ~QTE_StatManager();

    // Copies every viewport's camera, view mode and render type into the record and answers it, so
    // that the caller reads or writes it right after.
    ExchangeMapInfo* StoreViews();
    // Takes the record from the block (EXCHANGE_MAP_INFO_SIZE bytes) and gives every viewport its camera,
    // view mode and render type back.
    void RestoreViews(const void* block);
    // Adds the time since the last accumulation to the editing time and restarts the stopwatch.
    void AccumulateEditTime();

    ExchangeMapInfo m_Record;
    QTE_Document* m_pDocument;
    // The editing time not yet added to the record.
    std::unique_ptr<QTE_Stopwatch> m_pStopwatch;
};
