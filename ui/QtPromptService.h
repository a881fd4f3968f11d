#pragma once

#include "core/PromptService.h"

#include <QString>

// The prompt service through the framework's message boxes and dialogs, owned by the active window.
class QTE_QtPromptService : public QTE_PromptService
{
public:
    void ShowMessage(const char* text, const char* caption, Icon icon) override;
    bool AskQuestion(const char* text, const char* caption) override;
    bool AskNoByDefault(const char* text, const char* caption) override;
    Answer AskYesNoCancel(const char* text, const char* caption) override;
    bool OpenFile(const char* filter, std::string& path, int filterIndex) override;
    bool SaveFile(const char* filter, std::string& path) override;
    bool OpenFiles(const char* filter, std::vector<std::string>& paths) override;
    bool SelectFolder(const char* title, std::string& path) override;
    bool SelectColour(uint32_t& colour) override;
};

// "description|pattern|..." with patterns joined by ';' becomes the framework's
// "description (pattern pattern);;...".
QString QTE_DialogFilterText(const char* filter);
// The entry of that number (from 1) of the framework's filter text; empty when there is none.
QString QTE_DialogFilterEntry(const char* filter, int index);
