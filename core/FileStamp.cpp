/*
 * Reads a file's last-write time and size through std::filesystem. An error on either read gives
 * the default stamp, whose exists is false.
 */
#include "core/FileStamp.h"

#include <filesystem>

QTE_FileStamp QTE_FileStamp::Of(const char* path)
{
    std::error_code error;
    const std::filesystem::path file(path);
    const auto time = std::filesystem::last_write_time(file, error);
    if (error)
        return {};
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return {};
    return {true, static_cast<int64_t>(time.time_since_epoch().count()), size};
}
