/*
 * Linux path queries that grow their buffer by doubling until the answer fits.
 */
#include "platform/ExecutablePath.h"

#include <cerrno>
#include <climits>
#include <unistd.h>
#include <vector>

namespace platform
{
std::string ExecutablePath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;)
    {
        // readlink neither adds a terminator nor reports truncation. A result that fills the whole
        // buffer may be cut off, so it is retried with twice the space.
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExecutableDirectory()
{
    std::string path = ExecutablePath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A top-level executable such as "/prog" gives "/", not an empty folder.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;)
    {
        if (getcwd(buffer.data(), buffer.size()))
            return std::string(buffer.data());
        // Only ERANGE means the buffer is too small; any other error gives up.
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace platform
