#pragma once

#include <string>

namespace platform
{
// Absolute path of the running executable, from /proc/self/exe; empty when it cannot be read.
std::string ExecutablePath();

// The folder that holds the running executable, without a trailing slash.
std::string ExecutableDirectory();

// The process's working folder at the time of the call; empty on failure.
std::string CurrentDirectory();
} // namespace platform
