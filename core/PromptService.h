#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Message boxes, questions and the file, folder and colour dialogs, as every layer asks for them. The
// user interface installs one made of the framework's dialogs at start-up; tests install scripted
// answers, so every flow runs without a display. Filters are pairs of texts joined by '|':
// "description|pattern|description|pattern".
class QTE_PromptService
{
public:
    enum Icon
    {
        ICON_INFORMATION,
        ICON_WARNING,
        ICON_ERROR
    };

    enum Answer
    {
        ANSWER_YES,
        ANSWER_NO,
        ANSWER_CANCEL
    };

    virtual ~QTE_PromptService() = default;

    // A modal message with one button.
    virtual void ShowMessage(const char* text, const char* caption, Icon icon);
    // A modal yes/no question; true for yes.
    virtual bool AskQuestion(const char* text, const char* caption);
    // A modal yes/no question whose yes cannot be taken back (replacing a file, restarting the editor): no
    // is the default, so that an Enter meant for something else changes nothing.
    virtual bool AskNoByDefault(const char* text, const char* caption);
    // A modal yes/no/cancel question.
    virtual Answer AskYesNoCancel(const char* text, const char* caption);
    // The open or save dialog with that filter; false when cancelled, otherwise the chosen path. The open
    // dialog starts on the filter's entry of that number, counted from 1; the save dialog starts in the
    // folder the path names on entry, or in the working folder when it is empty.
    virtual bool OpenFile(const char* filter, std::string& path, int filterIndex = 1);
    virtual bool SaveFile(const char* filter, std::string& path);
    // The open dialog choosing one or more existing files; false when cancelled, otherwise the chosen
    // paths in the dialog's order.
    virtual bool OpenFiles(const char* filter, std::vector<std::string>& paths);
    // The folder browser with that title; false when cancelled.
    virtual bool SelectFolder(const char* title, std::string& path);
    // The colour dialog starting at colour (0xRRGGBB); false when cancelled, otherwise the chosen one.
    virtual bool SelectColour(uint32_t& colour);
};

// Null restores the base, which answers as a user who cancels and says no, and logs the messages.
void QTE_SetPromptService(QTE_PromptService* service);
QTE_PromptService& QTE_GetPromptService();
