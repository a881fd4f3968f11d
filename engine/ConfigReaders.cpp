/*
 * Copies configuration values out of the section last chosen by Sub_ReadCFGSection, held in a
 * thread-local pointer that every reader consults through FindValue. Each reader writes its
 * destination only when the key exists and its text scans, so destinations otherwise keep their
 * defaults.
 */
#include "engine/ConfigReaders.h"

#include "core/common/CLocaleNumbers.h"

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "engine/ConfigSection.h"

#include <cstdio>
#include <strings.h>

namespace
{
// Null until a section is selected, and again after a failed selection, so every read then finds
// nothing.
thread_local CConfigSection* t_currentSection = nullptr;

const char* FindValue(const char* key)
{
    CConfigToken* token = t_currentSection ? t_currentSection->FindToken(key) : nullptr;
    return token ? token->Value() : nullptr;
}
} // namespace

void Sub_ReadCFGSection(const char* sectionName, CConfigSection* parent)
{
    // A null parent also clears the selection; the message then names an empty parent.
    t_currentSection = parent ? parent->FindSection(sectionName) : nullptr;
    if (!t_currentSection)
        QTE_Printf("Sub_ReadCFGSection(): секция \"%s\" не найдена в секции \"%s\"", sectionName,
                   parent ? parent->Name() : "");
}

void CFG_ReadBool(const char* key, bool* value)
{
    if (const char* text = FindValue(key))
        *value = strcasecmp(text, "true") == 0;
}

void CFG_ReadColor(const char* key, uint8_t* rgb)
{
    const char* text = FindValue(key);
    int red, green, blue;
    // "[255 128 0]" fills all three components; any other shape leaves rgb as it was.
    if (!text || sscanf(text, "[%d %d %d]", &red, &green, &blue) != 3)
        return;
    // A component read as 300 is stored as 44, its low 8 bits.
    rgb[0] = static_cast<uint8_t>(red);
    rgb[1] = static_cast<uint8_t>(green);
    rgb[2] = static_cast<uint8_t>(blue);
}

void CFG_ReadFloat(const char* key, float* value)
{
    // Never the user's locale: a Russian one would read "1,500" style numbers.
    const char* text = FindValue(key);
    if (text)
        QTE_ParseFloatC(text, value);
}

void CFG_ReadInt(const char* key, int* value)
{
    // Scanned into a local first, so that a failed scan leaves *value untouched.
    int read;
    const char* text = FindValue(key);
    if (text && sscanf(text, "%d", &read) == 1)
        *value = read;
}

char* CFG_ReadString(const char* key, char* out, size_t capacity)
{
    const char* text = FindValue(key);
    if (!text)
        return nullptr;
    // A value that does not fit is still copied, cut, and out is returned with it.
    if (!QTE_BoundedCopy(out, capacity, text))
        QTE_Printf("CFG_ReadString(): значение ключа \"%s\" не помещается в %zu байт и обрезано", key,
                   capacity);
    return out;
}
