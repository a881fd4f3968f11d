#pragma once

#include "core/common/Vector.h"

#include <cstdint>

class CGLFramebuffer;

// A native window: the X11 window id; 0 for none.
using qe_gl_window_t = uintptr_t;

// Flag bit of a request: the pixel projection's y axis points up. No other bit is interpreted.
constexpr uint32_t QE_GL_FLAG_Y_UP = 0x20;

// The creation request; callers zero it, then fill it.
struct qe_gl_context_params_s
{
    const char* title;     // used only when the layer creates the window
    qe_gl_window_t window; // 0 asks the layer to create a top-level window
    void* instance;        // unused on this platform; kept for the callers that fill it
    Vector position;       // x, y in pixels; z is ignored
    Vector size;           // width, height in pixels; z is ignored
    uint32_t flags;
};

// One per view: made by qe_gl_create_context, freed by qe_gl_destroy_context; the caller owns it.
struct qe_gl_context_descriptor_s
{
    qe_gl_window_t window;
    void* surface;               // the EGL surface ("device context"); null for a context without window
    void* context;               // the EGL rendering context
    Vector position;             // copied from the request
    Vector size;                 // copied from the request; the owner updates it on resize
    void (*paint)();             // null after creation; the owner sets it
    uint32_t flags;              // copied from the request
    CGLFramebuffer* framebuffer; // a context without window draws here, sized like the view
};

// Makes a context for the request's window (an X11 window, shown already) and leaves it current on the
// calling thread. Without a window the layer first creates a top-level window of its own. The first
// context made in the process becomes the shared one; every later one shares its lists. When the
// process has no X11 display the context is surface-less and draws into a framebuffer object.
qe_gl_context_descriptor_s* qe_gl_create_context(qe_gl_context_params_s* request);
// A context with no window (the texture loader thread, views on a platform without X11, tests): it
// shares lists like any other and, while its size is not empty, draws into a framebuffer object of that
// size whose image is read back in place of a buffer swap. Current on the calling thread on return. It
// may be one a closed view handed back, in a new context's state.
qe_gl_context_descriptor_s* qe_gl_create_surfaceless_context(const qe_gl_context_params_s* request);
// Deletes the rendering context and its surface and frees the record. When the context is current on the
// calling thread it is released first; no other thread's context changes. The shared context lives on
// for the contexts made later. A context without a surface is put back to a new context's state and
// kept for the next context without a window instead, unless a few are kept already, another thread
// holds it or its owner left attributes pushed.
void qe_gl_destroy_context(qe_gl_context_descriptor_s* descriptor);

// One frame: make current, clear colour and depth, pixel-space set-up, paint callback, swap (or read
// back the framebuffer object's image). Inside a set of frames the swap or read-back waits for the end
// of the set.
void qe_gl_render_frame(qe_gl_context_descriptor_s* descriptor);
// A set of frames of several views drawn one after another on the calling thread, as the heartbeat
// draws a document's views: each frame goes to the rasteriser as soon as it is painted, and the swaps
// and read-backs all come at the end of the set, so the rasteriser finishes one view while the next is
// painted instead of the thread waiting for it after each. Sets nest; the outermost end shows the
// frames, in the order they were last drawn, and leaves the last one's context current. A view destroyed
// inside the set is forgotten.
void qe_gl_begin_frame_set();
void qe_gl_end_frame_set();
// Viewport from position and size, culling and depth test off, orthographic pixel projection (y down
// from the top-left corner, or up with QE_GL_FLAG_Y_UP), model-view identity and current.
void qe_gl_setup_2d(qe_gl_context_descriptor_s* descriptor);
// The same set-up; owners call it after changing the descriptor's size.
void qe_gl_update_viewport(qe_gl_context_descriptor_s* descriptor);

// Run before GL work outside a frame; nothing needs doing on this platform.
int qe_gl_prepare_context();
// Makes the shared context current on the first view's surface; false while no context exists.
bool qe_gl_make_shared_current();
// Deletes the rendering context, its surface and its framebuffer, leaving nulls in the record: what
// qe_gl_destroy_context and the closing of the layer's own window do.
void qe_gl_delete_context_objects(qe_gl_context_descriptor_s* descriptor);

// Makes the descriptor's context current on the calling thread (binding its framebuffer object when it
// has one). False, with a logged message, when EGL refuses, e.g. while another thread holds the context.
bool qe_gl_make_current(qe_gl_context_descriptor_s* descriptor);
// Binds the draw target of the context made current last on the calling thread (qe_gl_make_current):
// its framebuffer object when it draws without a window, otherwise the window's framebuffer 0. Code that
// draws into framebuffers of its own returns to the view's image through here.
void qe_gl_bind_default_framebuffer();
// Leaves no context current on the calling thread, so another thread may take it.
void qe_gl_release_current();
