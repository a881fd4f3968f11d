#pragma once

#include <cstdio>
#include <string>

// The program folder (the executable's folder) and the folder the process was launched from.
// Logs, editor.cfg and vars.cfg live in the program folder whatever the working folder is.

// The program folder, without a trailing slash.
const std::string& QTE_GetAppDirectory();
// Points the program folder somewhere else (tests run against a folder of their own).
void QTE_SetAppDirectory(const std::string& directory);

// The working folder as it was when the program started, recorded before start-up changes it, so
// that relative paths from the command line can still be resolved.
const std::string& QTE_GetLaunchDirectory();
void QTE_RecordLaunchDirectory();

// program folder + "/" + name, opened with the stdio mode; null when it cannot be opened, and
// without trying when the mode reads and the file does not exist.
FILE* QTE_OpenAppFile(const char* name, const char* mode);

// The full path of a file in the program folder.
std::string QTE_AppFilePath(const char* name);

// Creates program folder + "/" + name when missing (one level; the parent must exist).
void QTE_EnsureAppDirectory(const char* name);

// Creates, under the program folder, the folders a relative path passes through, except its first
// component ("plugins/cfg/x.cfg" makes "plugins/cfg"). Absolute paths, ".." components and paths
// longer than 259 bytes are refused with a message; returns false then.
bool QTE_CreatePathDirectories(const char* relativePath);
