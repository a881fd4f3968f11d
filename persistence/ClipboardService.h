#pragma once

#include <string>

// The system clipboard's text, as UTF-8. The user interface fills it; tests use a string.
class QTE_ClipboardService
{
public:
    // False when the clipboard refused the text.
    virtual bool SetText(const std::string& text) = 0;
    // Empty when the clipboard holds no text.
    virtual std::string GetText() = 0;

protected:
    ~QTE_ClipboardService() = default;
};
