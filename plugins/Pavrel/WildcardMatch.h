#pragma once

// A file name against a pattern of '*' (any run of characters within one path component) and '?'
// (one character that is no separator); letter case counts. The separators are '/', '\' and ':'.
// A star reached at the text's end matches whatever the pattern still holds.
bool WildcardMatch(const char* text, const char* pattern);
