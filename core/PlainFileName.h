#pragma once

#include <string>

// True for a name that can stand as one file name inside a folder of the program: not empty, without
// '/', '\' or "..", so that it cannot reach another folder.
bool QTE_IsPlainFileName(const std::string& name);
