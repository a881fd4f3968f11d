#pragma once

#include "core/PromptService.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// The message boxes shown while it is set, in order, and the colour dialogs answered from a script: each
// answer is a colour the user confirms or, when empty, a cancel; with none left the dialog is cancelled.
struct RecordedPrompts : QTE_PromptService
{
    struct Message
    {
        std::string text;
        std::string caption;
        Icon icon;
    };
    std::vector<Message> boxes;
    std::deque<std::optional<uint32_t>> colourAnswers;
    int colourDialogs = 0;

    RecordedPrompts() { QTE_SetPromptService(this); }
    ~RecordedPrompts() override { QTE_SetPromptService(nullptr); }
    void ShowMessage(const char* text, const char* caption, Icon icon) override
    {
        boxes.push_back({text, caption, icon});
    }
    bool SelectColour(uint32_t& colour) override
    {
        ++colourDialogs;
        if (colourAnswers.empty())
            return false;
        const std::optional<uint32_t> answer = colourAnswers.front();
        colourAnswers.pop_front();
        if (answer)
            colour = *answer;
        return answer.has_value();
    }
};
