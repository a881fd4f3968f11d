/*
 * Implements the toolkit's host table on the editor's virtual file system, image library, Qt
 * cursor and OpenGL, and owns the root panel and fonts the editor builds from the toolkit.
 * BrGuiInit must run before any font or panel work, because the root panel and the font
 * constructors reach the host through BrGuiHost, which needs the table handed over first.
 * BrGuiShutdown deletes the fonts, then the root. The overlay printer checks the UI font, so it
 * prints nothing before init or after shutdown.
 */
#include "brgui/HostBinding.h"

#include "brgui/BrGuiHost.h"
#include "brgui/Panel.h"
#include "brgui/UIXFont.h"
#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "core/PictavoBinding.h"
#include "engine/GLContext.h"
#include "engine/GLEntryPoints.h"

#include <QCursor>
#include <QWidget>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

CUIXFont* g_BrGuiFont = nullptr;
CUIXFont* g_BrGuiFontLarge = nullptr;
CUIXFont* g_BrGuiFontLargeBold = nullptr;
CUIXFont* g_BrGuiCreditsFont = nullptr;
qe_gl_context_descriptor_s* g_BrGuiWindow = nullptr;

namespace
{
// Image records stay for the whole process: only their texture names are used, freeing one would delete
// its texture, and the shutdown chain has no GL context. The list is never destroyed, so the records stay
// reachable to the very end.
std::vector<PictavoImage*>* const g_images = new std::vector<PictavoImage*>;

// Adds the image record to the process-long list and returns its GL texture name as the toolkit's
// int32_t handle.
int32_t TextureOf(PictavoImage* image)
{
    g_images->push_back(image);
    return int32_t(image->texture);
}

int32_t BrGuiHost_LoadTexture(const char* name)
{
    return TextureOf(QTE_LoadImage(name, nullptr, 0));
}

void BrGuiHost_BindTexture(int32_t texture)
{
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
}

// Reports the cursor in the client coordinates of the toolkit's window. The result is (0, 0) when
// no window is set or Qt knows no widget for its handle.
void BrGuiHost_GetCursorPos(brgui_point_s* point)
{
    *point = {0, 0};
    if (!g_BrGuiWindow)
        return;
    if (QWidget* widget = QWidget::find(WId(g_BrGuiWindow->window)))
    {
        const QPoint client = widget->mapFromGlobal(QCursor::pos());
        *point = {client.x(), client.y()};
    }
}

float BrGuiHost_GetTime()
{
    return 0.0f;
}

float BrGuiHost_GetTime2()
{
    return 0.0f;
}

void BrGuiHost_SetScissor(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // GL counts scissor rows from the bottom of the window, while the toolkit counts from the top.
    // In a window 600 high, a box at y 100 that is 50 high starts at GL row 600 - 150 = 450.
    // Without a window the height is taken as 0.
    const float windowHeight = g_BrGuiWindow ? g_BrGuiWindow->size.y : 0.0f;
    glScissor(x, GLint(std::trunc(windowHeight - float(y + height))), width, height);
    glEnable(GL_SCISSOR_TEST);
}

void BrGuiHost_ResetScissor()
{
    glDisable(GL_SCISSOR_TEST);
}

// Buffers from here go back through BrGuiHost_FreeFile; a font keeps its file until it is deleted.
char* BrGuiHost_LoadFile(const char* name, int32_t* size)
{
    return QTE_FS_LoadFile(name, size);
}

void BrGuiHost_FreeFile(void* buffer)
{
    QTE_FS_FreeFile(buffer);
}

int32_t BrGuiHost_MakeTexture(const void* block, int32_t size)
{
    return TextureOf(QTE_LoadImage("Random name here", block, size));
}

void BrGuiHost_FontLoaded(const char*, const void*) {}

// No font file is held here, so CUIXFont falls back to the host's LoadFile.
char* BrGuiHost_FindFontFile(const char*, int32_t*)
{
    return nullptr;
}

// Positional: the order must match the fields of brgui_host_s. Printf goes straight to the console
// printer.
const brgui_host_s g_host = {
    BrGuiHost_LoadTexture,
    BrGuiHost_BindTexture,
    BrGuiHost_GetCursorPos,
    BrGuiHost_GetTime,
    BrGuiHost_GetTime2,
    BrGuiHost_SetScissor,
    BrGuiHost_ResetScissor,
    BrGuiHost_LoadFile,
    BrGuiHost_FreeFile,
    BrGuiHost_MakeTexture,
    QTE_Printf,
    BrGuiHost_FontLoaded,
    BrGuiHost_FindFontFile,
};

// Stored as the toolkit hands it over; the editor drives none of the hooks.
const brgui_hooks_s* g_hooks = nullptr;
CPanel* g_root = nullptr;

// Output longer than the buffer is cut to fit.
char g_printBuffer[QTE_LINE_BUFFER_SIZE];

// Nulling the pointer lets the printer see that the font is gone, and makes a second shutdown
// delete nothing.
void DeleteFont(CUIXFont*& font)
{
    delete font;
    font = nullptr;
}
} // namespace

void BrGuiInit()
{
    // This comes first, since BrGUI and the font constructors below call BrGuiHost.
    BrGuiSetHost(&g_hooks, &g_host);
    // Background texture 0, so the root draws no quad. If a root already exists, it is returned as
    // it is.
    g_root = BrGUI(0, 0, 100, 100, 0);
    g_BrGuiFont = new CUIXFont("GLFont.xft");
    g_BrGuiFontLarge = new CUIXFont("arial30.xft");
    g_BrGuiFontLargeBold = new CUIXFont("arial30_bold.xft");
    g_root->m_pFont = g_BrGuiFont;
    if (g_bCreditsPakPresent)
        g_BrGuiCreditsFont = new CUIXFont("credits/Gothic.xft");
}

void BrGuiShutdown()
{
    // Each font gives its file back through the host as it is deleted.
    DeleteFont(g_BrGuiFont);
    DeleteFont(g_BrGuiFontLarge);
    DeleteFont(g_BrGuiFontLargeBold);
    DeleteFont(g_BrGuiCreditsFont);
    // The panel's destructor also clears the toolkit's own root pointer and deletes the registered
    // skins; its children go with it.
    delete g_root;
    g_root = nullptr;
}

void BrGuiPrintf(int32_t x, int32_t y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BrGuiVPrintf(x, y, format, args);
    va_end(args);
}

void BrGuiVPrintf(int32_t x, int32_t y, const char* format, va_list args)
{
    // A formatting error prints an empty line rather than whatever the buffer held before.
    if (vsnprintf(g_printBuffer, sizeof(g_printBuffer), format, args) < 0)
        g_printBuffer[0] = '\0';
    if (g_BrGuiFont)
        g_BrGuiFont->Print(x, y, g_printBuffer);
}
