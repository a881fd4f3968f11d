/*
 * Keeps the editor's text in step with script files: Open and Save As go through the prompt
 * service's dialogs, Save reuses scriptPath, and every write goes through SaveTo. The document's
 * modified flag, cleared after a read or a successful write, is what CloseQuery asks about, and a
 * Yes answer there runs Save, which for a script without a path falls through to Save As.
 */
#include "ui/QteScriptEditor.h"

#include "core/PromptService.h"
#include "core/SafeFileWriter.h"
#include "core/UnsavedWorkQuestion.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
const char SCRIPT_FILTER[] = "Скрипты Lua|*.lua|Все файлы|*";

// Joins the message prefix and the path, so every failure box names the file.
void SayFileProblem(const char* what, const std::string& path)
{
    const std::string text = what + path;
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
}
} // namespace

void TQteScriptEditor::miOpenClick()
{
    // The text it replaces is asked about first, as at the editor's end.
    if (!CloseQuery())
        return;
    std::string path;
    if (!QTE_GetPromptService().OpenFile(SCRIPT_FILTER, path))
        return;
    std::ifstream file(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    // The stream is read to its end before it is checked: a file that never opened leaves the text
    // empty and is_open false, so the box shows instead of an empty script.
    if (!file.is_open() || file.bad())
    {
        SayFileProblem("Не удалось прочитать файл скрипта: ", path);
        return;
    }
    // Scripts are kept in UTF-8, as the editor writes them.
    reSourceCode->setPlainText(QString::fromUtf8(text));
    // Cleared after the text is set so CloseQuery treats the freshly opened script as unchanged.
    reSourceCode->document()->setModified(false);
    scriptPath = path;
}

bool TQteScriptEditor::miSaveClick()
{
    return scriptPath.empty() ? miSaveAsClick() : SaveTo(scriptPath);
}

bool TQteScriptEditor::miSaveAsClick()
{
    std::string path;
    if (!QTE_GetPromptService().SaveFile(SCRIPT_FILTER, path))
        return false;
    // A name typed without an extension gets the scripts' own.
    if (std::filesystem::path(path).extension().empty())
        path += ".lua";
    if (!SaveTo(path))
        return false;
    // The path is taken only after the write succeeded, so a cancelled or failed Save As keeps the
    // old one.
    scriptPath = path;
    return true;
}

bool TQteScriptEditor::CloseQuery()
{
    QTextDocument* text = reSourceCode->document();
    if (!text->isModified() || (scriptPath.empty() && text->isEmpty()))
        return true;
    const QTE_UnsavedWorkQuestion asking;
    const std::string question = scriptPath.empty()
                                     ? std::string("Сохранить скрипт?")
                                     : "Сохранить изменения в скрипте \"" +
                                           std::filesystem::path(scriptPath).filename().string() + "\" ?";
    switch (QTE_GetPromptService().AskYesNoCancel(question.c_str(), "Вопрос"))
    {
    case QTE_PromptService::ANSWER_YES:
        // For a script with no path this opens Save As, and cancelling that returns false, so the
        // editor stays open.
        return miSaveClick();
    case QTE_PromptService::ANSWER_NO:
        return true;
    case QTE_PromptService::ANSWER_CANCEL:
        break;
    }
    return false;
}

bool TQteScriptEditor::SaveTo(const std::string& path)
{
    const QByteArray text = reSourceCode->toPlainText().toUtf8();
    QTE_SafeFileWriter writer(path);
    // The order matters: nothing is written without a file, and Commit runs only after every byte
    // went out. An empty text writes zero bytes, which still counts as written.
    const bool written = writer.file() &&
                         fwrite(text.constData(), 1, static_cast<size_t>(text.size()), writer.file()) ==
                             static_cast<size_t>(text.size()) &&
                         writer.Commit();
    // The modified flag is cleared only on success, so CloseQuery keeps asking after a failed
    // save.
    if (!written)
        SayFileProblem("Не удалось сохранить файл скрипта: ", path);
    else
        reSourceCode->document()->setModified(false);
    return written;
}
