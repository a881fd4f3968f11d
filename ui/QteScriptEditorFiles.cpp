#include "ui/QteScriptEditor.h"

#include "core/PromptService.h"
#include "core/SafeFileWriter.h"

#include <QPlainTextEdit>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
const char SCRIPT_FILTER[] = "Скрипты Lua|*.lua|Все файлы|*";

void SayFileProblem(const char* what, const std::string& path)
{
    const std::string text = what + path;
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
}
} // namespace

void TQteScriptEditor::miOpenClick()
{
    std::string path;
    if (!QTE_GetPromptService().OpenFile(SCRIPT_FILTER, path))
        return;
    std::ifstream file(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    if (!file.is_open() || file.bad())
    {
        SayFileProblem("Не удалось прочитать файл скрипта: ", path);
        return;
    }
    // Scripts are kept in UTF-8, as the editor writes them.
    reSourceCode->setPlainText(QString::fromUtf8(text));
    scriptPath = path;
}

void TQteScriptEditor::miSaveClick()
{
    if (scriptPath.empty())
        miSaveAsClick();
    else
        SaveTo(scriptPath);
}

void TQteScriptEditor::miSaveAsClick()
{
    std::string path;
    if (!QTE_GetPromptService().SaveFile(SCRIPT_FILTER, path))
        return;
    // A name typed without an extension gets the scripts' own.
    if (std::filesystem::path(path).extension().empty())
        path += ".lua";
    if (SaveTo(path))
        scriptPath = path;
}

bool TQteScriptEditor::SaveTo(const std::string& path)
{
    const QByteArray text = reSourceCode->toPlainText().toUtf8();
    QTE_SafeFileWriter writer(path);
    const bool written = writer.file() &&
                         fwrite(text.constData(), 1, static_cast<size_t>(text.size()), writer.file()) ==
                             static_cast<size_t>(text.size()) &&
                         writer.Commit();
    if (!written)
        SayFileProblem("Не удалось сохранить файл скрипта: ", path);
    return written;
}
