#pragma once

// Path-string functions shared by the editor, the plug-ins and the updater.
// Every out buffer is supplied by the caller and must be large enough for the text it receives
// (the whole path at most).

// The file name without folder and extension: the text after the last '\' or '/' up to its first '.'.
// Returns a pointer into `path` at that '.' (or at the path's end).
const char* qe_path_file_base_name(const char* path, char* out);

// The text after the last '.' of the whole path, without the dot; empty when there is no dot or the
// path ends in one.
void qe_path_extension(const char* path, char* out);

// Everything up to and including the last '\' or '/'; empty when there is none.
void qe_path_directory(const char* path, char* out);

// The path without as many leading characters as the prefix has (the characters are not compared).
void qe_path_strip_prefix(const char* prefix, const char* path, char* out);

// Every '\' becomes '/'; of a run of backslashes, or of a run of slashes, only the last survives.
void qe_path_normalize_slashes(const char* path, char* out);
