#pragma once

#include "core/PromptService.h"

#include <string>
#include <vector>

// The message boxes shown while it is set, in order.
struct RecordedPrompts : QTE_PromptService
{
    struct Message
    {
        std::string text;
        std::string caption;
        Icon icon;
    };
    std::vector<Message> boxes;

    RecordedPrompts() { QTE_SetPromptService(this); }
    ~RecordedPrompts() override { QTE_SetPromptService(nullptr); }
    void ShowMessage(const char* text, const char* caption, Icon icon) override
    {
        boxes.push_back({text, caption, icon});
    }
};
