/*
 * The base prompt service, which answers as a user who says no and cancels every dialog, logs each
 * message, and is the installed service until another replaces it.
 */
#include "core/PromptService.h"

#include "core/ConsoleOutput.h"

namespace
{
QTE_PromptService g_basePrompts;
// Never null: the setter maps null to the base, so QTE_GetPromptService can always dereference it.
QTE_PromptService* g_prompts = &g_basePrompts;
} // namespace

// The icon is ignored; caption and text are logged with no newline added.
void QTE_PromptService::ShowMessage(const char* text, const char* caption, Icon)
{
    // Without a window the message still reaches the log.
    QTE_Printf("%s: %s", caption, text);
}

bool QTE_PromptService::AskQuestion(const char*, const char*)
{
    // No, as the declining user.
    return false;
}

bool QTE_PromptService::AskNoByDefault(const char*, const char*)
{
    return false;
}

QTE_PromptService::Answer QTE_PromptService::AskYesNoCancel(const char*, const char*)
{
    // Cancel, so a caller takes no action.
    return ANSWER_CANCEL;
}

// Every dialog reports a cancel and leaves the path, paths or colour as they were.
bool QTE_PromptService::OpenFile(const char*, std::string&, int)
{
    return false;
}

bool QTE_PromptService::SaveFile(const char*, std::string&)
{
    return false;
}

bool QTE_PromptService::OpenFiles(const char*, std::vector<std::string>&)
{
    return false;
}

bool QTE_PromptService::SelectFolder(const char*, std::string&)
{
    return false;
}

bool QTE_PromptService::SelectColour(uint32_t&)
{
    return false;
}

void QTE_SetPromptService(QTE_PromptService* service)
{
    g_prompts = service ? service : &g_basePrompts;
}

QTE_PromptService& QTE_GetPromptService()
{
    return *g_prompts;
}
