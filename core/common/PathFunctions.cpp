/*
 * Splits and rewrites path strings in place of the caller, writing into a caller-supplied buffer
 * that each function fills and terminates. Backslash and slash count equally as separators
 * throughout.
 */
#include "core/common/PathFunctions.h"

#include <cstring>

namespace
{
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}
} // namespace

// Returns the pointer where the name stops, so a caller can pass it straight to further parsing;
// for "maps/e1m1.bsp" out is "e1m1" and the pointer is at ".bsp".
const char* qe_path_file_base_name(const char* path, char* out)
{
    const char* start = path;
    for (const char* p = path; *p; ++p)
    {
        if (IsSeparator(*p))
            start = p + 1;
    }
    const char* end = start;
    while (*end && *end != '.')
        ++end;
    size_t length = static_cast<size_t>(end - start);
    memcpy(out, start, length);
    out[length] = '\0';
    return end;
}

void qe_path_extension(const char* path, char* out)
{
    size_t length = strlen(path);
    out[0] = '\0';
    // The last character is never taken as the dot, so "name." has an empty extension.
    if (length < 2)
        return;
    // Starts checking at length - 2, down to index 0: for ".a" the dot at 0 is found and out is
    // "a".
    for (size_t i = length - 1; i-- > 0;)
    {
        if (path[i] == '.')
        {
            strcpy(out, path + i + 1);
            return;
        }
    }
}

void qe_path_directory(const char* path, char* out)
{
    const char* lastSeparator = nullptr;
    for (const char* p = path; *p; ++p)
    {
        if (IsSeparator(*p))
            lastSeparator = p;
    }
    if (!lastSeparator)
    {
        out[0] = '\0';
        return;
    }
    // The separator itself is kept, so "a/b/c.txt" gives "a/b/".
    size_t length = static_cast<size_t>(lastSeparator - path) + 1;
    memcpy(out, path, length);
    out[length] = '\0';
}

void qe_path_strip_prefix(const char* prefix, const char* path, char* out)
{
    size_t skip = strlen(prefix);
    size_t length = strlen(path);
    // A prefix longer than the path leaves out empty instead of reading past the terminator.
    if (skip > length)
        skip = length;
    strcpy(out, path + skip);
}

void qe_path_normalize_slashes(const char* path, char* out)
{
    char* o = out;
    for (const char* p = path; *p; ++p)
    {
        // Of a run of one separator kind only the last one is kept.
        if (*p == '\\' && p[1] == '\\')
            continue;
        // Mixed runs are not merged: "a\/b" becomes "a//b".
        if (*p == '/' && p[1] == '/')
            continue;
        *o++ = (*p == '\\') ? '/' : *p;
    }
    *o = '\0';
}
