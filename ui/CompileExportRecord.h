#pragma once

#include <string>

// The files the map compile exported, kept in the program folder so that they outlast the run: an export
// is written over without a question only while it holds the bytes the compile of the same map wrote
// there. Paths are compared with links and ".." resolved.

// Whether the file at the export path is the one the compile wrote for that map and nobody changed since.
bool QTE_CompileWroteExport(const std::string& exportPath, const std::string& mapPath);
// Records the file the compile has just written at the export path for that map; a record that cannot be
// saved is said in the console, and the next compile asks again.
void QTE_RememberCompileExport(const std::string& exportPath, const std::string& mapPath);
