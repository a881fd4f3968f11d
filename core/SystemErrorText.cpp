#include "core/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace
{
// Only the listed codes get a cause in words; null sends every other code to the system text
// alone.
const char* CommonCause(int error)
{
    switch (error)
    {
    case ENOENT:
        return "нет такой папки";
    case ENOTDIR:
        return "часть пути - файл, а не папка";
    case EACCES:
    case EPERM:
        return "нет прав на запись";
    case EROFS:
        return "диск только для чтения";
    case ENOSPC:
    case EDQUOT:
        return "нет места на диске";
    case EFBIG:
        return "файл слишком велик";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    default:
        return nullptr;
    }
}
} // namespace

std::string QTE_SystemErrorText(int error)
{
    // Zero carries no cause, so strerror is not asked for it.
    if (error == 0)
        return "причина неизвестна";
    const std::string system = strerror(error);
    const char* cause = CommonCause(error);
    // With a cause the result is "cause (system text)", without one the system text alone.
    return cause ? std::string(cause) + " (" + system + ")" : system;
}
