// Target links of one entity in a document of 5,000 entities with 10 keys each: its name, its target
// and eight plain keys, every tenth entity named as the linked entity's target.

#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/EntityNode.h"
#include "document/EntityNodeLinks.h"
#include "tests/support/NullEntityGraphCanvas.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int ENTITIES = 5000;
constexpr int PLAIN_KEYS = 8;

void BM_LinkTargetsOfOneEntityAmong5000(benchmark::State& state)
{
    // Made first, gone last: the document's entities tell it of their nodes.
    NullEntityGraphCanvas canvas;
    QTE_ObjectPropertyDescriptor source, destination, plain;
    source.m_iType = PT_TARGET_SOURCE;
    destination.m_iType = PT_TARGET_DESTINATION;
    plain.m_iType = PT_STRING;
    QTE_Document document;
    for (int i = 0; i < ENTITIES; ++i)
    {
        auto* entity = new QTE_Entity;
        entity->AppendKey("targetname", (i % 10 == 0 ? "Gate" : "name" + std::to_string(i)).c_str(), &source);
        entity->AppendKey("target", "gate", &destination);
        for (int k = 0; k < PLAIN_KEYS; ++k)
            entity->AppendKey(("key" + std::to_string(k)).c_str(), "gate", &plain);
        entity->m_pNode->RebuildSockets();
        document.m_Objects.push_back(entity);
    }
    QTE_EntityNode* shown =
        static_cast<QTE_Entity*>(document.m_Objects[document.m_Objects.count - 1])->m_pNode;
    for (auto _ : state)
    {
        MiniVector<QTE_EntityNode*> nodes;
        nodes.push_back(shown);
        QTE_LinkEntityTargets(nodes, &canvas, document);
        benchmark::DoNotOptimize(nodes.count);
        shown->outputs[1]->links.clear();
    }
    state.counters["links"] = double(ENTITIES / 10);
}
BENCHMARK(BM_LinkTargetsOfOneEntityAmong5000)->Unit(benchmark::kMicrosecond);
} // namespace
