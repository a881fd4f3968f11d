#pragma once

#include "persistence/ClipboardService.h"

#include <string>

// A clipboard that is a string: it takes every text.
struct StringClipboard : QTE_ClipboardService
{
    std::string text;

    bool SetText(const std::string& value) override
    {
        text = value;
        return true;
    }
    std::string GetText() override { return text; }
};
