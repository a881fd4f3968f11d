#pragma once

#include "persistence/ClipboardService.h"

// The system clipboard through the framework's clipboard: plain UTF-8 text, no locale tag. Needs the
// application object; GUI thread only.
class QTE_QtClipboardService : public QTE_ClipboardService
{
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override;
};
