// A view's window of a visual that no EGL config serves, as every window on a screen of 16-bit colour is:
// the view cannot draw, and the user is told so in a message box, not only in the console.
#include "engine/GLContext.h"
#include "engine/ViewsCannotDraw.h"
#include "tests/support/RecordedPrompts.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include <xcb/xcb.h>

namespace
{
// The visuals some EGL config of the X display draws to.
std::set<xcb_visualid_t> ServedVisuals(void* x11Display)
{
    std::set<xcb_visualid_t> served;
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x11Display, nullptr);
    EGLint count = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
        !eglGetConfigs(display, nullptr, 0, &count))
        return served;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglGetConfigs(display, configs.data(), count, &count);
    for (EGLConfig config : configs)
    {
        EGLint visual = 0;
        eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visual);
        served.insert(static_cast<xcb_visualid_t>(visual));
    }
    return served;
}

// A true-colour visual of the screen's depth that no config serves; 0 when every one is served.
xcb_visualid_t UnservedVisual(const xcb_screen_t* screen, const std::set<xcb_visualid_t>& served)
{
    for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen); depth.rem;
         xcb_depth_next(&depth))
    {
        if (depth.data->depth != screen->root_depth)
            continue;
        for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
             xcb_visualtype_next(&visual))
            if (visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && !served.count(visual.data->visual_id))
                return visual.data->visual_id;
    }
    return 0;
}
} // namespace

TEST(ViewsCannotDraw, AViewWhoseVisualNoConfigServesSaysSoOnceInABox)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_visualid_t visual = UnservedVisual(screen, ServedVisuals(x11->display()));
    if (!visual)
        GTEST_SKIP() << "every true-colour visual of this X server has an EGL config";

    const xcb_colormap_t colormap = xcb_generate_id(connection);
    xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual);
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {0, 0, colormap};
    xcb_create_window(connection, screen->root_depth, window, screen->root, 0, 0, 64, 64, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
    xcb_flush(connection);

    RecordedPrompts prompts;
    // Four views of one document window, all on that visual.
    std::vector<qe_gl_context_descriptor_s*> views;
    for (int i = 0; i < 4; ++i)
    {
        qe_gl_context_params_s request{};
        request.window = window;
        request.size = Vector(64, 64, 0);
        views.push_back(qe_gl_create_context(&request));
        EXPECT_EQ(views.back()->surface, nullptr);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "Виды карты не могут рисовать: для окон экрана с глубиной цвета " +
                  std::to_string(screen->root_depth) +
                  " бит нет подходящего формата OpenGL (нужно 8 бит на канал цвета). Запустите редактор на "
                  "экране с глубиной цвета 24 бита.");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);

    for (qe_gl_context_descriptor_s* view : views)
        qe_gl_destroy_context(view);
    xcb_destroy_window(connection, window);
    xcb_free_colormap(connection, colormap);
    xcb_flush(connection);
    // As a view that draws would: the next failure is told again.
    QTE_ViewsCanDraw();
}
