#pragma once

#include <cstdint>

// The editor services the shader programs use; the shader code calls nothing else of the editor.

// The whole file through the program's file system, ending in a zero byte; null when no source has
// it. Release it with ShaderHost_FreeFile.
char* ShaderHost_LoadFile(const char* name, int32_t* size);
void ShaderHost_FreeFile(void* buffer);
// One console line (conlog.txt and the console window).
void ShaderHost_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line to every output, the main window's pane included.
void ShaderHost_Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into the next of 256 rotating buffers of 1024 bytes; the text stays valid for 255 more calls.
const char* ShaderHost_Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// True when the name occurs in the current context's extension string.
bool ShaderHost_HasGLExtension(const char* name);
// The GL_VERSION text of the current context.
const char* ShaderHost_GLVersion();
// The words of the console line being run; word 0 is the command's name.
int ShaderHost_Argc();
const char* ShaderHost_Argv(int n);
void ShaderHost_RegisterCommand(const char* name, const char* description, void (*function)());

// For tests: the version and extension texts answered in place of the driver's, so that a test can
// reach the paths of older drivers. Null gives the driver's own text back.
void ShaderHost_OverrideGLStrings(const char* version, const char* extensions);
