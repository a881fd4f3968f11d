/*
 * Opening a map goes through one process-wide shell pointer. QTE_OpenMap activates a window that
 * already holds the file, or else falls to QTE_OpenInNewWindow, which asks the shell for a new
 * document, closes the start-up screen, names the window and loads through QTE_LoadOrShowFailure.
 * A failed load closes that window again. QTE_ShowOpenFailure builds the error box from the
 * console lines the load printed. The shell must be installed before anything can open, since both
 * open functions return at once without it.
 */
#include "document/DocumentOpenShell.h"

#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/Game.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
// Null until QTE_SetDocumentOpenShell installs a shell.
QTE_DocumentOpenShell* g_documentOpenShell = nullptr;
} // namespace

void QTE_SetDocumentOpenShell(QTE_DocumentOpenShell* shell)
{
    g_documentOpenShell = shell;
}

QTE_DocumentOpenShell* QTE_GetDocumentOpenShell()
{
    return g_documentOpenShell;
}

void QTE_OpenInNewWindow(const char* path, QTE_Serializer* serializer)
{
    QTE_DocumentOpenShell* shell = g_documentOpenShell;
    if (!shell)
        return;
    QTE_Document* document = shell->CreateNewDocument();
    // This runs before the null check, so a cancelled game choice still leaves the start-up screen
    // closed.
    shell->CloseStartupScreen();
    if (!document)
    {
        QTE_SayMapNeedsGameConfig(path);
        return;
    }
    if (document->m_pWindow)
    {
        // Only '/' is searched: "maps/a.map" gives "a.map", and a path with no '/' is used whole.
        const char* name = strrchr(path, '/');
        document->m_pWindow->SetFileName(name ? name + 1 : path);
    }
    // Closing here keeps a failed open from leaving an empty new-map window behind.
    if (!QTE_LoadOrShowFailure(document, path, serializer))
        shell->CloseDocument(document);
}

void QTE_OpenMap(const char* path, QTE_Serializer* serializer)
{
    QTE_DocumentOpenShell* shell = g_documentOpenShell;
    // Short-circuit: ActivateDocumentOf is never asked without a shell, and QTE_OpenInNewWindow
    // then returns too.
    if (shell && shell->ActivateDocumentOf(path))
    {
        shell->CloseStartupScreen();
        return;
    }
    QTE_OpenInNewWindow(path, serializer);
}

void QTE_SayMapNeedsGameConfig(const char* path)
{
    // A cancelled game choice was the user's own; without any configuration nothing else says why the
    // map did not open.
    if (g_Games.size() != 0)
        return;
    // The same text goes to the console and to the error box, so it is kept whole in one string.
    const std::string text = std::string("Карта ") + path +
                             " не открыта: нет ни одной игровой конфигурации, с которой её открыть.\n"
                             "Создайте конфигурацию (Настройки > Игровые конфигурации > Мастер...), "
                             "перезапустите редактор и откройте карту снова.";
    QTE_Printf("%s", text.c_str());
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
}

bool QTE_SameMapFile(const char* first, const char* second)
{
    // equivalent fails, with the error set, when either path does not exist; the lexical
    // comparison below then decides.
    std::error_code sameFile;
    if (std::filesystem::equivalent(first, second, sameFile))
        return true;
    std::error_code firstError;
    std::error_code secondError;
    // Lexical normalisation makes "maps/../maps/a.map" and "maps/a.map" compare equal without
    // touching the disk.
    const std::filesystem::path firstPath = std::filesystem::absolute(first, firstError).lexically_normal();
    const std::filesystem::path secondPath =
        std::filesystem::absolute(second, secondError).lexically_normal();
    // An error from either absolute call counts as two different files.
    return !firstError && !secondError && firstPath == secondPath;
}

bool QTE_LoadOrShowFailure(QTE_Document* document, const char* path, QTE_Serializer* serializer)
{
    // Made before the read so that it collects the lines the read prints; they become the reasons
    // shown on failure.
    QTE_PrintedLines printed;
    if (document->LoadFromFile(path, serializer))
    {
        // Only a successful read tells the window that the map was loaded.
        if (document->m_pWindow)
            document->m_pWindow->MapLoaded();
        return true;
    }
    QTE_ShowOpenFailure(path, printed.Lines());
    return false;
}

void QTE_ShowOpenFailure(const char* path, const std::vector<std::string>& reasons)
{
    // A damaged map can first report many skipped records; the reason it failed comes last.
    constexpr size_t SHOWN_REASONS = 5;
    std::string text = std::string("Не удалось открыть файл ") + path;
    // With 8 reasons, first is 3 and reasons 3 to 7 are shown; with 2, first is 0 and both are
    // shown.
    const size_t first = reasons.size() > SHOWN_REASONS ? reasons.size() - SHOWN_REASONS : 0;
    // The blank line between the path and the reasons is added only when there is at least one
    // reason; with none the box shows the path alone.
    if (first < reasons.size())
        text += "\n";
    for (size_t i = first; i < reasons.size(); ++i)
        text += "\n" + reasons[i];
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
}
