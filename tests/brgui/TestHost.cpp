/*
 * Builds the host table that toolkit tests install. Its stubs make no textures and find no font
 * files, answer the fixed TEST_HOST_TIME, report g_TestCursor as the cursor and keep each image
 * block in g_TestImageBlock. UseTestHost clears that block and hands the table to BrGuiSetHost.
 */
#include "tests/brgui/TestHost.h"

#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "engine/GLEntryPoints.h"

brgui_point_s g_TestCursor = {0, 0};
std::string g_TestImageBlock;

namespace
{
int32_t NoTexture(const char*)
{
    return 0;
}

void Bind(int32_t texture)
{
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
}

void Cursor(brgui_point_s* point)
{
    *point = g_TestCursor;
}

float Time()
{
    return TEST_HOST_TIME;
}

void Scissor(int32_t, int32_t, int32_t, int32_t) {}
void NoScissor() {}

int32_t KeepImage(const void* block, int32_t size)
{
    // Copies exactly size bytes, so a test can compare the block byte for byte.
    g_TestImageBlock.assign(static_cast<const char*>(block), size_t(size));
    return 0;
}

void FontLoaded(const char*, const void*) {}

char* NoFontFile(const char*, int32_t*)
{
    return nullptr;
}

const brgui_host_s g_testHost = {
    NoTexture,       Bind,      Cursor,     Time,       Time,      Scissor, NoScissor, QTE_FS_LoadFile,
    QTE_FS_FreeFile, KeepImage, QTE_Printf, FontLoaded, NoFontFile};
} // namespace

void UseTestHost()
{
    g_TestImageBlock.clear();
    const brgui_hooks_s* hooks = nullptr;
    BrGuiSetHost(&hooks, &g_testHost);
}
