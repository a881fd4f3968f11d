#pragma once

#include "engine/GLContext.h"

// The layer's own top-level window (window class `QE_OGL_Window`) for a request without a window:
// a position coordinate of -1 centres the window on the screen and is written back into the request,
// as is the new window's handle. Without a windowing system it reports
// "Failed To Register The Window Class." and ends the process with exit code 666.
void qe_gl_create_window(qe_gl_context_params_s* request);

// Hands the descriptor to the layer's own window with that handle and shows the window; other windows
// belong to their widgets and are left alone.
void qe_gl_attach_window(qe_gl_window_t window, qe_gl_context_descriptor_s* descriptor);
// Makes the layer's own windows forget the descriptor before it is freed.
void qe_gl_detach_window(const qe_gl_context_descriptor_s* descriptor);
