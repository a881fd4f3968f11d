/*
 * Counts matches by resuming each search one character past the last match, so "aa" stands twice
 * in "aaa".
 */
#include "tests/support/TextCount.h"

size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
