// One frame of the entity graph editor's canvas: 100 nodes of 10 keys each and 100 links at the
// default tessellation, in the 630 x 499 panel of the window, offscreen (llvmpipe), read back as the
// panel shows it.

#include "bench/support/OffscreenApplication.h"
#include "brgui/HostBinding.h"
#include "core/Console.h"
#include "document/Entity.h"
#include "engine/GLContext.h"
#include "engine/GLEntryPoints.h"
#include "tests/support/ImageLibraryScope.h"
#include "ui/EntityGraphCanvas.h"
#include "ui/QteEntityGraphEditor.h"
#include "views/GLPanel.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int NODES = 100;
constexpr int KEYS = 10;

// PaintCanvas is a capture-less callback, so it reaches the form through this pointer, which is
// set only while the form exists.
TQteEntityGraphEditor* g_pForm = nullptr;

void PaintCanvas()
{
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    g_pForm->gui->Draw();
}

void BM_EntityGraphFrame100Nodes100Links(benchmark::State& state)
{
    EnsureOffscreenApplication();
    ImageLibraryScope app(true);
    // Declared outside the form's block so that the entities, whose nodes were added to the
    // canvas, are destroyed after the form.
    std::vector<std::unique_ptr<QTE_Entity>> entities;
    {
        TQteEntityGraphEditor form;
        g_pForm = &form;
        // BrGuiInit runs with the panel's GL context current, and the context is made current
        // again before BrGuiShutdown.
        form.pnGL->makeCurrent();
        BrGuiInit();
        ConRegisterVar("r_bezier_tess_factor", "", "10");
        for (int i = 0; i < NODES; ++i)
        {
            auto entity = std::make_unique<QTE_Entity>();
            strcpy(entity->m_szClassName, "trigger_relay");
            for (int k = 0; k < KEYS; ++k)
                entity->AppendKey(("key_" + std::to_string(k)).c_str(), "value", nullptr);
            // Sockets are rebuilt only after all ten keys are appended, because the link loop
            // indexes sockets 0 to 9 of every node.
            entity->m_pNode->RebuildSockets();
            // Nodes sit ten to a row, 60 units apart across and 50 down; node 23, for example,
            // sits at (180, 100).
            entity->SetOrigin(Vector(float((i % 10) * 60), float((i / 10) * 50), 0));
            form.gui->AddNode(entity->m_pNode);
            entities.push_back(std::move(entity));
        }
        for (int i = 0; i < NODES; ++i)
        {
            QTE_EntityNode* from = entities[size_t(i)]->m_pNode;
            QTE_EntityNode* to = entities[size_t((i + 1) % NODES)]->m_pNode;
            // Node i's output i % 10 feeds input (i + 3) % 10 of the next node, wrapping at the
            // end: node 99's output 9 feeds node 0's input 2.
            from->outputs[uint32_t(i % KEYS)]->links.push_back(to->inputs[uint32_t((i + 3) % KEYS)]);
        }
        qe_gl_context_descriptor_s* context = form.gui->context();
        // qe_gl_render_frame calls PaintCanvas, which clears the canvas to grey and then draws the
        // graph.
        context->paint = PaintCanvas;
        // The first frame includes the driver's compilation of its state.
        qe_gl_render_frame(context);
        for (auto _ : state)
            qe_gl_render_frame(context);
        state.counters["width"] = context->size.x;
        state.counters["height"] = context->size.y;
        form.pnGL->makeCurrent();
        BrGuiShutdown();
        g_pForm = nullptr;
    }
}
BENCHMARK(BM_EntityGraphFrame100Nodes100Links)->Unit(benchmark::kMillisecond);
} // namespace
