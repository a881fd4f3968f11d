/*
 * Brings the editor's GL state up in a fixed order: toolkit and panel first, then entry points
 * before the context is prepared, then shaders, light preview and the selection program. Teardown
 * releases the panel, shaders and light preview, and drops the program pointer.
 */
#include "ui/GLResources.h"

#include "brgui/HostBinding.h"
#include "engine/GLContext.h"
#include "engine/GLEntryPoints.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderProgram.h"
#include "ui/TexturesBrowserGUI.h"
#include "views/LightPreview.h"

void QTE_InitGLResources()
{
    BrGuiInit();
    QTE_CreateTextureBrowserGUI();
    qe_gl_load_entry_points();
    qe_gl_prepare_context();
    InitShaders();
    QTE_LSR_Init();
    g_SelectionNegativeProgram = g_ShaderFactory->CreateProgram("selection_negative", "selection_negative");
    g_SelectionNegativeProgram->Unbind();
}

void QTE_FreeGLResources()
{
    QTE_DestroyTextureBrowserGUI();
    ShutdownShaders();
    QTE_LSR_Shutdown();
    // The factory has released it.
    g_SelectionNegativeProgram = nullptr;
}
