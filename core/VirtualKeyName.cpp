#include "core/VirtualKeyName.h"

#include "core/common/Windows1251.h"

#include <cstdio>

namespace
{
struct FixedName
{
    uint8_t code;
    const char* name;
};

constexpr FixedName FIXED_NAMES[] = {
    {8, "BackSpace"},     {9, "Tab"},           {12, "5(Num-off)"},
    {13, "Enter"},        {16, "Shift"},        {17, "Ctrl"},
    {18, "Alt"},          {19, "PauseBreak"},   {20, "CapsLock"},
    {27, "Escape"},       {32, "Пробел"},       {33, "PageUp"},
    {34, "PageDown"},     {35, "End"},          {36, "Home"},
    {37, "СтрелкаВлево"}, {38, "СтрелкаВверх"}, {39, "СтрелкаВправо"},
    {40, "СтрелкаВниз"},  {45, "Insert"},       {46, "Delete"},
    {96, "Insert(Num)"},  {106, "*(Num)"},      {107, "+(Num)"},
    {109, "-(Num)"},      {110, ".(Num)"},      {111, "/(Num)"},
    {144, "NumLock"},     {145, "ScrollLock"},  {186, ";"},
    {188, "<"},           {189, "-"},           {190, ">"},
    {191, "/"},           {192, "~"},           {219, "["},
    {220, "\\"},          {221, "]"},           {222, "'"},
};

char g_nameBuffer[16];
} // namespace

const char* VirtualKeyName(uint32_t code)
{
    // Like a "%c" of the code, only the low byte counts.
    uint8_t key = static_cast<uint8_t>(code);
    if (key >= 112 && key <= 120)
    {
        snprintf(g_nameBuffer, sizeof(g_nameBuffer), "F%d", key - 111);
        return g_nameBuffer;
    }
    if (key >= 97 && key <= 105)
    {
        snprintf(g_nameBuffer, sizeof(g_nameBuffer), "%d(Num)", key - 96);
        return g_nameBuffer;
    }
    for (const FixedName& fixed : FIXED_NAMES)
    {
        if (fixed.code == key)
            return fixed.name;
    }
    // Any other code names the character with that code; above 127 that is the Windows-1251
    // character, given in UTF-8 like every other program text.
    size_t length = QTE_Win1251CharToUtf8(key, g_nameBuffer);
    g_nameBuffer[length] = '\0';
    return g_nameBuffer;
}
