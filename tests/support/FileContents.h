#pragma once

#include <string>

// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A file of the source tree (golden files and the like), by its path below the repository root.
std::string ReadSourceFile(const std::string& relativePath);
