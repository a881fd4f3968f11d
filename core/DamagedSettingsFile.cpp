/*
 * Copies the named settings file to "<path>.bad", overwriting an earlier copy, and adds a start-up
 * notice that ends by naming the copy or saying why it could not be made.
 */
#include "core/DamagedSettingsFile.h"

#include "core/AppFiles.h"
#include "core/StartupNotices.h"

#include <filesystem>
#include <string>
#include <system_error>

void QTE_KeepDamagedSettingsFile(const char* name)
{
    const std::string path = QTE_AppFilePath(name);
    const std::string backup = path + ".bad";
    std::error_code failure;
    // The error_code overload reports a failed copy in failure instead of throwing.
    std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, failure);
    std::string notice = std::string("Файл настроек ") + name +
                         " повреждён: прочитано только то, что в нём уцелело, остальные настройки взяты по "
                         "умолчанию, и при выходе файл будет записан заново.";
    if (failure)
        notice += " Сохранить копию повреждённого файла не удалось: " + failure.message();
    else
        notice += " Копия повреждённого файла сохранена как " + backup;
    QTE_AddStartupNotice(notice);
}
