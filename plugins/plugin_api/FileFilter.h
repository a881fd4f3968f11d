#pragma once

#include <cstddef>

// A file dialog filter as a plug-in hands it to the host: a pattern and the text shown for it. A
// dialog's filter is built from it as description, "|", pattern. It holds no pointer, so its layout is
// the same on every platform.
struct qte_file_filter_s
{
    char pattern[32];      // such as "*.wad", zero-terminated
    char description[128]; // zero-terminated
};

static_assert(offsetof(qte_file_filter_s, pattern) == 0);
static_assert(offsetof(qte_file_filter_s, description) == 32);
static_assert(sizeof(qte_file_filter_s) == 160);
