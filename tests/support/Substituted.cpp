/*
 * Replaces every occurrence of a marker in a copied text.
 */
#include "tests/support/Substituted.h"

std::string Substituted(std::string text, const std::string& marker, const std::string& value)
{
    // The next search starts after the inserted value, so with marker "x" and value "xx", "x"
    // becomes "xx" rather than looping.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}
