#pragma once

#include <cstdint>

// What the toolkit needs of the program that hosts it, and what it gives back. The host hands its
// table over once with BrGuiSetHost; every call of the toolkit goes through it.

struct brgui_point_s
{
    int32_t x;
    int32_t y;
};

struct brgui_host_s
{
    int32_t (*LoadTexture)(const char* name);
    void (*BindTexture)(int32_t texture);
    void (*GetCursorPos)(brgui_point_s* point);
    float (*GetTime)();
    float (*GetTime2)();
    void (*SetScissor)(int32_t x, int32_t y, int32_t width, int32_t height);
    void (*ResetScissor)();
    char* (*LoadFile)(const char* name, int32_t* size);
    void (*FreeFile)(void* buffer);
    // The GL texture of a whole image (an XRAW block or a picture file) of the given size in bytes.
    int32_t (*MakeTexture)(const void* block, int32_t size);
    void (*Printf)(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void (*FontLoaded)(const char* name, const void* previousGlyphTable);
    // A font file the host already holds, or null; its size goes to size.
    char* (*FindFontFile)(const char* name, int32_t* size);
};

// The toolkit's entry points for the window that drives it.
struct brgui_hooks_s
{
    void (*Draw)();
    void (*MouseDown)(int32_t x, int32_t y, int32_t button);
    void (*MouseUp)();
    void (*KeyDown)(int32_t key);
    void (*KeyUp)(int32_t key);
};

// Keeps the host table for the whole toolkit and writes the address of the hook table into hooks.
void BrGuiSetHost(const brgui_hooks_s** hooks, const brgui_host_s* host);
// The table given to BrGuiSetHost; the toolkit must have been given one.
const brgui_host_s& BrGuiHost();
