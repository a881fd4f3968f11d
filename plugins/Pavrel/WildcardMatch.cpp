/*
 * Matches text against a pattern in which '*' spans characters within one path segment and '?' one
 * non-separator character; other characters must match exactly.
 */
#include "plugins/Pavrel/WildcardMatch.h"

namespace
{
bool IsSeparator(char c)
{
    return c == '/' || c == '\\' || c == ':';
}
} // namespace

bool WildcardMatch(const char* text, const char* pattern)
{
    while (*pattern)
    {
        const char c = *pattern++;
        if (c == '*')
        {
            if (!*text)
                return true;
            // The star tries each split before the next separator by recursion; if none matches,
            // matching goes on with the text at that separator or end.
            for (; *text && !IsSeparator(*text); ++text)
            {
                if (WildcardMatch(text, pattern))
                    return true;
            }
        }
        else if (c == '?')
        {
            if (!*text || IsSeparator(*text))
                return false;
            ++text;
        }
        else
        {
            if (*text != c)
                return false;
            ++text;
        }
    }
    return !*text;
}
