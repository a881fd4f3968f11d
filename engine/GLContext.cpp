#include "engine/GLContext.h"

#include "engine/GLEntryPoints.h"
#include "engine/GLFramebuffer.h"
#include "engine/GLWindow.h"
#include "engine/ViewsCannotDraw.h"

#include "core/ConsoleOutput.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <QGuiApplication>
#include <cstdlib>
#include <mutex>
#include <vector>
#include <xcb/xcb.h>

namespace
{
// Every context of the process lives on one EGL display, since only contexts of one display share
// lists: the X11 display when the application runs on X11, Mesa's surface-less platform otherwise.
struct LayerDisplay
{
    EGLDisplay display = EGL_NO_DISPLAY;
    xcb_connection_t* connection = nullptr; // set on X11 only
};

const LayerDisplay& LayerEglDisplay()
{
    static const LayerDisplay layer = []
    {
        LayerDisplay d;
        auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 && x11->display())
        {
            d.display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x11->display(), nullptr);
            d.connection = x11->connection();
        }
        else
        {
            d.display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        if (d.display == EGL_NO_DISPLAY || !eglInitialize(d.display, nullptr, nullptr))
        {
            QTE_Printf("EGL display unavailable (error 0x%x): no GL drawing", eglGetError());
            d.display = EGL_NO_DISPLAY;
            d.connection = nullptr;
        }
        return d;
    }();
    return layer;
}

// The descriptor qe_gl_make_current made current last on this thread; null when none is.
thread_local qe_gl_context_descriptor_s* t_currentDescriptor = nullptr;

// While a set of frames is open on this thread (qe_gl_begin_frame_set), the views whose swap or
// read-back waits for its end, in the order they were drawn.
thread_local int t_frameSetDepth = 0;
thread_local std::vector<qe_gl_context_descriptor_s*> t_unfinishedFrames;

// Shows a drawn frame: the image read back from the framebuffer object, or the window's buffers
// swapped. Both wait until the rasteriser has finished the frame.
void FinishFrame(qe_gl_context_descriptor_s* descriptor)
{
    if (descriptor->framebuffer)
        descriptor->framebuffer->ReadBack();
    else if (descriptor->surface)
        eglSwapBuffers(LayerEglDisplay().display, descriptor->surface);
}

// The shared context (fixed by the first context made) and the first view's surface.
std::mutex g_stateLock;
EGLContext g_sharedContext = EGL_NO_CONTEXT;
EGLSurface g_firstSurface = EGL_NO_SURFACE;

// Contexts without a surface that closed views handed back, their state put back to a new context's,
// for the next view to take: making a context costs a new view far more than resetting one does. All
// have the framebuffer-object config, and none is current on any thread. Guarded by g_stateLock.
constexpr size_t kMaxIdleContexts = 8;
std::vector<EGLContext> g_idleContexts;

EGLint ConfigAttribute(EGLDisplay display, EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

// 8 bits per colour, 24-bit depth (Mesa offers no 32-bit depth), 8-bit stencil; for a window the
// config of the window's visual, preferring one with alpha (32-bit colour).
EGLConfig ChooseConfig(EGLDisplay display, EGLint surfaceType, xcb_visualid_t visual)
{
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             surfaceType,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0)
        return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, wanted, configs.data(), count, &count);

    EGLConfig best = nullptr;
    for (EGLConfig config : configs)
    {
        if (ConfigAttribute(display, config, EGL_RED_SIZE) != 8 ||
            ConfigAttribute(display, config, EGL_GREEN_SIZE) != 8 ||
            ConfigAttribute(display, config, EGL_BLUE_SIZE) != 8 ||
            ConfigAttribute(display, config, EGL_DEPTH_SIZE) != 24 ||
            ConfigAttribute(display, config, EGL_STENCIL_SIZE) != 8)
            continue;
        if (visual &&
            static_cast<xcb_visualid_t>(ConfigAttribute(display, config, EGL_NATIVE_VISUAL_ID)) != visual)
            continue;
        if (ConfigAttribute(display, config, EGL_ALPHA_SIZE) == 8)
            return config;
        if (!best)
            best = config;
    }
    return best;
}

int WindowDepth(xcb_connection_t* connection, qe_gl_window_t window)
{
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window)), nullptr);
    if (!reply)
        return 0;
    const int depth = reply->depth;
    free(reply);
    return depth;
}

xcb_visualid_t WindowVisual(xcb_connection_t* connection, qe_gl_window_t window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window)), nullptr);
    if (!reply)
        return 0;
    xcb_visualid_t visual = reply->visual;
    free(reply);
    return visual;
}

// The new context shares lists with the shared one; the first context made becomes the shared one.
EGLContext CreateSharingContext(EGLDisplay display, EGLConfig config)
{
    std::lock_guard<std::mutex> lock(g_stateLock);
    // No version asked: the driver's highest compatibility-profile version, as immediate mode needs.
    EGLContext context = eglCreateContext(display, config, g_sharedContext, nullptr);
    if (context == EGL_NO_CONTEXT)
        QTE_Printf("eglCreateContext failed (error 0x%x)", eglGetError());
    else if (g_sharedContext == EGL_NO_CONTEXT)
        g_sharedContext = context;
    return context;
}

void RecordFirstSurface(EGLSurface surface)
{
    std::lock_guard<std::mutex> lock(g_stateLock);
    if (g_firstSurface == EGL_NO_SURFACE)
        g_firstSurface = surface;
}

EGLContext TakeIdleContext()
{
    std::lock_guard<std::mutex> lock(g_stateLock);
    if (g_idleContexts.empty())
        return EGL_NO_CONTEXT;
    EGLContext context = g_idleContexts.back();
    g_idleContexts.pop_back();
    return context;
}

// Keeps the context for a later view when there is room; false when the caller must destroy it.
bool KeepIdleContext(EGLContext context)
{
    std::lock_guard<std::mutex> lock(g_stateLock);
    if (context == g_sharedContext || g_idleContexts.size() >= kMaxIdleContexts)
        return false;
    g_idleContexts.push_back(context);
    return true;
}

// Leaves the current matrix mode's stack as a new context has it: one identity matrix.
void ResetCurrentMatrixStack(GLenum depthQuery)
{
    GLint depth = 1;
    glGetIntegerv(depthQuery, &depth);
    for (; depth > 1; --depth)
        glPopMatrix();
    glLoadIdentity();
}

// Returns the current context to the state it had when made, before its owner drew anything, and says
// whether it could. The attribute stacks pushed at creation hold the fixed-function state; what they do
// not hold (matrices, bound program, buffers and vertex array object) or what Mesa does not restore from
// them (the current vertex attributes) is reset here. An owner that left attributes pushed is a fault
// whose state cannot be trusted to unwind: the context is not reset then. The view's framebuffer objects
// must be gone already, so that framebuffer 0 is bound as it was at creation.
bool RestoreCreationState()
{
    GLint attribDepth = 0;
    GLint clientAttribDepth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &clientAttribDepth);
    if (attribDepth != 1 || clientAttribDepth != 1)
        return false;

    GLint textureUnits = 1;
    glGetIntegerv(GL_MAX_TEXTURE_COORDS, &textureUnits);
    for (GLint unit = 0; unit < textureUnits && glActiveTexture; ++unit)
    {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glMatrixMode(GL_TEXTURE);
        ResetCurrentMatrixStack(GL_TEXTURE_STACK_DEPTH);
    }
    glMatrixMode(GL_PROJECTION);
    ResetCurrentMatrixStack(GL_PROJECTION_STACK_DEPTH);
    glMatrixMode(GL_MODELVIEW);
    ResetCurrentMatrixStack(GL_MODELVIEW_STACK_DEPTH);

    if (glUseProgram)
        glUseProgram(0);
    if (glBindVertexArray)
        glBindVertexArray(0);
    if (glBindRenderbuffer)
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glBindBuffer)
    {
        for (GLenum target : {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_PIXEL_PACK_BUFFER,
                              GL_PIXEL_UNPACK_BUFFER, GL_UNIFORM_BUFFER, GL_TEXTURE_BUFFER,
                              GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER})
            glBindBuffer(target, 0);
    }
    glPopClientAttrib();
    glPopAttrib();

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glEdgeFlag(GL_TRUE);
    if (glSecondaryColor3f)
        glSecondaryColor3f(0.0f, 0.0f, 0.0f);
    if (glFogCoordf)
        glFogCoordf(0.0f);
    for (GLint unit = 0; unit < textureUnits && glMultiTexCoord4f; ++unit)
        glMultiTexCoord4f(static_cast<GLenum>(GL_TEXTURE0 + unit), 0.0f, 0.0f, 0.0f, 1.0f);
    GLint genericAttributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &genericAttributes);
    for (GLint index = 1; index < genericAttributes && glVertexAttrib4f; ++index)
        glVertexAttrib4f(static_cast<GLuint>(index), 0.0f, 0.0f, 0.0f, 1.0f);
    // The raster position of a new context: the origin, with the colour and coordinates just set.
    if (glWindowPos3f)
        glWindowPos3f(0.0f, 0.0f, 0.0f);
    // Errors the owner left are its own; the next view starts with none. (The bound keeps a lost
    // context, which reports its loss again and again, from holding the thread here.)
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return true;
}

// Step shared by both kinds of context: make it current, set the initial state, copy the request.
void FinishContext(qe_gl_context_descriptor_s* descriptor, const qe_gl_context_params_s* request)
{
    descriptor->position = request->position;
    descriptor->size = request->size;
    descriptor->flags = request->flags;
    descriptor->paint = nullptr;
    if (descriptor->framebuffer && descriptor->context &&
        eglMakeCurrent(LayerEglDisplay().display, EGL_NO_SURFACE, EGL_NO_SURFACE, descriptor->context))
    {
        // The state of a new context, kept for when a closed view hands the context back; pushed while
        // framebuffer 0 is bound, as it is again then.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    qe_gl_make_current(descriptor);
    // A context starts with a viewport over its window; one without a window gets its framebuffer's.
    if (descriptor->framebuffer)
        glViewport(0, 0, static_cast<GLsizei>(request->size.x), static_cast<GLsizei>(request->size.y));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthFunc(GL_LESS);
    glClearDepth(1.0);
}

qe_gl_context_descriptor_s* CreateContextWithoutWindow(const qe_gl_context_params_s* request,
                                                       qe_gl_window_t window)
{
    const LayerDisplay& layer = LayerEglDisplay();
    eglBindAPI(EGL_OPENGL_API);
    auto* descriptor = new qe_gl_context_descriptor_s{};
    descriptor->window = window;
    descriptor->framebuffer = new CGLFramebuffer;
    if (layer.display != EGL_NO_DISPLAY)
    {
        if (EGLConfig config = ChooseConfig(layer.display, EGL_PBUFFER_BIT, 0))
        {
            descriptor->context = TakeIdleContext();
            if (descriptor->context == EGL_NO_CONTEXT)
                descriptor->context = CreateSharingContext(layer.display, config);
        }
        else
            QTE_Printf("No EGL config with 24-bit depth and 8-bit stencil");
    }
    FinishContext(descriptor, request);
    return descriptor;
}
} // namespace

qe_gl_context_descriptor_s* qe_gl_create_context(qe_gl_context_params_s* request)
{
    if (!request->window)
        qe_gl_create_window(request);

    const LayerDisplay& layer = LayerEglDisplay();
    qe_gl_context_descriptor_s* descriptor = nullptr;
    if (!layer.connection)
    {
        // No X11: the window cannot carry an EGL surface, so the view draws into a framebuffer object.
        descriptor = CreateContextWithoutWindow(request, request->window);
    }
    else
    {
        eglBindAPI(EGL_OPENGL_API);
        descriptor = new qe_gl_context_descriptor_s{};
        descriptor->window = request->window;
        EGLConfig config =
            ChooseConfig(layer.display, EGL_WINDOW_BIT, WindowVisual(layer.connection, request->window));
        if (!config)
        {
            QTE_Printf("No EGL config matches the visual of window 0x%lx",
                       static_cast<unsigned long>(request->window));
            QTE_TellViewsCannotDraw(WindowDepth(layer.connection, request->window));
        }
        else
        {
            descriptor->surface = eglCreateWindowSurface(layer.display, config, request->window, nullptr);
            if (descriptor->surface == EGL_NO_SURFACE)
                QTE_Printf("eglCreateWindowSurface failed (error 0x%x)", eglGetError());
            else
            {
                RecordFirstSurface(descriptor->surface);
                QTE_ViewsCanDraw();
            }
            descriptor->context = CreateSharingContext(layer.display, config);
        }
        FinishContext(descriptor, request);
    }
    qe_gl_attach_window(request->window, descriptor);
    return descriptor;
}

qe_gl_context_descriptor_s* qe_gl_create_surfaceless_context(const qe_gl_context_params_s* request)
{
    return CreateContextWithoutWindow(request, 0);
}

void qe_gl_delete_context_objects(qe_gl_context_descriptor_s* descriptor)
{
    const EGLDisplay display = LayerEglDisplay().display;
    EGLContext context = descriptor->context;
    bool reset = false;
    if (descriptor->framebuffer && context)
    {
        // Its GL objects belong to its own context: free them there, then put back what was current.
        // It cannot be made current while another thread holds it; then it is destroyed, not kept.
        EGLContext previousContext = eglGetCurrentContext();
        EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
        EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        {
            descriptor->framebuffer->DeleteObjects();
            reset = !descriptor->surface && RestoreCreationState();
            eglMakeCurrent(display, previousDraw, previousRead, previousContext);
        }
    }
    if (context && eglGetCurrentContext() == context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (t_currentDescriptor == descriptor)
        t_currentDescriptor = nullptr;
    std::erase(t_unfinishedFrames, descriptor);
    if (reset && KeepIdleContext(context))
        context = EGL_NO_CONTEXT;
    {
        std::lock_guard<std::mutex> lock(g_stateLock);
        // The shared context stays alive: contexts made later still share its lists.
        if (context && context != g_sharedContext)
            eglDestroyContext(display, context);
        if (descriptor->surface && descriptor->surface == g_firstSurface)
            g_firstSurface = EGL_NO_SURFACE;
    }
    if (descriptor->surface)
        eglDestroySurface(display, descriptor->surface);
    delete descriptor->framebuffer;
    descriptor->framebuffer = nullptr;
    descriptor->surface = nullptr;
    descriptor->context = nullptr;
}

void qe_gl_destroy_context(qe_gl_context_descriptor_s* descriptor)
{
    if (!descriptor)
        return;
    qe_gl_detach_window(descriptor);
    qe_gl_delete_context_objects(descriptor);
    delete descriptor;
}

bool qe_gl_make_current(qe_gl_context_descriptor_s* descriptor)
{
    const EGLDisplay display = LayerEglDisplay().display;
    if (!descriptor->context || display == EGL_NO_DISPLAY)
        return false;
    eglBindAPI(EGL_OPENGL_API);
    if (!eglMakeCurrent(display, descriptor->surface, descriptor->surface, descriptor->context))
    {
        QTE_Printf("eglMakeCurrent failed (error 0x%x)", eglGetError());
        return false;
    }
    t_currentDescriptor = descriptor;
    qe_gl_bind_default_framebuffer();
    return true;
}

void qe_gl_bind_default_framebuffer()
{
    qe_gl_context_descriptor_s* descriptor = t_currentDescriptor;
    if (!descriptor)
        return;
    if (descriptor->framebuffer)
        descriptor->framebuffer->Bind(static_cast<int>(descriptor->size.x),
                                      static_cast<int>(descriptor->size.y));
    else if (glBindFramebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void qe_gl_release_current()
{
    const EGLDisplay display = LayerEglDisplay().display;
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    t_currentDescriptor = nullptr;
}

void qe_gl_render_frame(qe_gl_context_descriptor_s* descriptor)
{
    // A context that cannot be made current draws nothing, rather than into whichever one is current.
    if (!qe_gl_make_current(descriptor))
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qe_gl_setup_2d(descriptor);
    if (descriptor->paint)
        descriptor->paint();
    if (t_frameSetDepth == 0)
    {
        FinishFrame(descriptor);
        return;
    }
    // The rasteriser gets the frame now and draws it while the next view is painted.
    glFlush();
    std::erase(t_unfinishedFrames, descriptor);
    t_unfinishedFrames.push_back(descriptor);
}

void qe_gl_begin_frame_set()
{
    ++t_frameSetDepth;
}

void qe_gl_end_frame_set()
{
    if (t_frameSetDepth == 0 || --t_frameSetDepth > 0)
        return;
    std::vector<qe_gl_context_descriptor_s*> frames;
    frames.swap(t_unfinishedFrames);
    for (qe_gl_context_descriptor_s* descriptor : frames)
    {
        if (qe_gl_make_current(descriptor))
            FinishFrame(descriptor);
    }
}

void qe_gl_setup_2d(qe_gl_context_descriptor_s* descriptor)
{
    const double width = static_cast<int>(descriptor->size.x);
    const double height = static_cast<int>(descriptor->size.y);
    glViewport(static_cast<GLint>(descriptor->position.x), static_cast<GLint>(descriptor->position.y),
               static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (descriptor->flags & QE_GL_FLAG_Y_UP)
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    else
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void qe_gl_update_viewport(qe_gl_context_descriptor_s* descriptor)
{
    qe_gl_setup_2d(descriptor);
}

int qe_gl_prepare_context()
{
    return 0;
}

bool qe_gl_make_shared_current()
{
    std::lock_guard<std::mutex> lock(g_stateLock);
    if (g_sharedContext == EGL_NO_CONTEXT)
        return false;
    const EGLDisplay display = LayerEglDisplay().display;
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(display, g_firstSurface, g_firstSurface, g_sharedContext);
}
