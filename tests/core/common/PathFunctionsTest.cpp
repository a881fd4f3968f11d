/*
 * Checks the qe_path helpers, each writing its result into a caller's 260-character buffer,
 * against paths with mixed separators, dots in directory names and empty input.
 */
#include "core/common/PathFunctions.h"

#include <gtest/gtest.h>
#include <string>

TEST(PathFunctions, FileBaseName)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* rest; // where the returned pointer stands
    };
    const Case cases[] = {
        {"textures/dev/a.b.png", "a", ".b.png"},
        {"c:\\maps\\level.tqm", "level", ".tqm"},
        {"noext", "noext", ""},
        {"dir.x/file", "file", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        char out[260];
        // The base name runs from after the last separator to the first dot after it, and the
        // returned pointer points into the path at that dot, or at the terminator when there is
        // none.
        const char* at = qe_path_file_base_name(c.path, out);
        EXPECT_STREQ(out, c.base) << c.path;
        EXPECT_STREQ(at, c.rest) << c.path;
    }
}

TEST(PathFunctions, Extension)
{
    struct Case
    {
        const char* path;
        const char* extension;
    };
    // The extension is everything after the last dot in the whole path, even a dot in a directory
    // name, so "dir.x/file" gives "x/file".
    const Case cases[] = {
        {"textures/dev/a.b.png", "png"},
        {"dir.x/file", "x/file"},
        {"name.", ""},
        {".txt", "txt"},
        {"plain", ""},
        {"", ""},
        {".", ""},
    };
    for (const Case& c : cases)
    {
        char out[260];
        qe_path_extension(c.path, out);
        EXPECT_STREQ(out, c.extension) << c.path;
    }
}

TEST(PathFunctions, DirectoryAndPrefix)
{
    char out[260];
    qe_path_directory("textures/dev/a.b.png", out);
    EXPECT_STREQ(out, "textures/dev/");
    qe_path_directory("a\\b/c", out);
    EXPECT_STREQ(out, "a\\b/");
    qe_path_directory("file", out);
    EXPECT_STREQ(out, "");

    // "/home/" has six characters, so the first six of "/games/valve/x.wad" are dropped.
    qe_path_strip_prefix("/home/", "/games/valve/x.wad", out);
    EXPECT_STREQ(out, "/valve/x.wad"); // characters are counted, not compared
    qe_path_strip_prefix("a-much-longer-prefix", "short", out);
    EXPECT_STREQ(out, "");
}

TEST(PathFunctions, NormalizeSlashes)
{
    struct Case
    {
        const char* path;
        const char* normalized;
    };
    // A run of one kind of separator becomes one slash, and a run of each kind counts separately.
    const Case cases[] = {
        {"a\\b//c", "a/b/c"}, {"a\\\\\\b", "a/b"},
        {"a\\/b", "a//b"}, // a backslash then a slash gives two slashes
        {"a//\\\\b", "a//b"}, {"", ""},
    };
    for (const Case& c : cases)
    {
        char out[260];
        qe_path_normalize_slashes(c.path, out);
        EXPECT_STREQ(out, c.normalized) << c.path;
    }
}
