#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QTE_Document;
class QTE_Entity;
class QTE_EntityKeysAction;

// One script run as one history step of the map active when it began, "Скрипт": the groups and objects
// the run made, recorded as they stand at its end, and the keys it set on entities that were there
// before. Made before the run and pushed when it goes, however the script ended, so that the history and
// its list change once however much the script made. Meanwhile the map's status counts and its views wait
// for the run's end.
class QTE_ScriptRunStep
{
public:
    QTE_ScriptRunStep();
    ~QTE_ScriptRunStep();
    QTE_ScriptRunStep(const QTE_ScriptRunStep&) = delete;
    QTE_ScriptRunStep& operator=(const QTE_ScriptRunStep&) = delete;

    // Before a script changes the entity's keys; entities the run made, and runs without a step (no map
    // open at their start, or another map's entity), need nothing.
    static void BeforeKeyChange(const QTE_Entity* entity);

private:
    QTE_Document* m_pDocument;
    // The map whose redraws were held before the run; an outer run's.
    const QTE_Document* m_pHeldBefore;
    uint32_t m_iGroupCount = 0;
    int32_t m_iLastId = 0;
    // The entities that were there before the run, as they were before it changed their keys.
    std::vector<std::unique_ptr<QTE_EntityKeysAction>> m_Keys;
};
