#pragma once

// The editor's GL start-up, run once by the textures browser's creation with its view's context
// current: the toolkit, the textures browser's panel, the GL entry points, the shader factory, the
// light preview and the selection program.
void QTE_InitGLResources();
// Run by the textures browser's destruction, with the same context current, so every program's GL
// objects are deleted.
void QTE_FreeGLResources();
