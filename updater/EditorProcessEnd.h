#pragma once

// Ends the editor that started the updater, so that its executable and libraries can be replaced. Only
// a process whose id is a positive decimal number and whose executable is the file at executablePath
// (same device and inode) is killed, and it is pinned first so that a reused id cannot be hit; the call
// returns once it has ended. Anything else is left alone and the call returns at once.
void EndEditorProcess(const char* processId, const char* executablePath);
