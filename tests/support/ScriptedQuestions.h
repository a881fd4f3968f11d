#pragma once

#include "tests/support/RecordedPrompts.h"

// Recorded prompts whose yes/no/cancel questions and save dialogs are answered from a script, in order;
// with no answer left the question or dialog is cancelled, as is a dialog whose answer is empty. Every
// question asked and every save dialog's filter are kept.
struct ScriptedQuestions : RecordedPrompts
{
    struct Question
    {
        std::string text;
        std::string caption;
    };
    std::vector<Question> questions;
    std::deque<Answer> answers;
    std::vector<std::string> saveFilters;
    std::deque<std::optional<std::string>> savePaths;

    Answer AskYesNoCancel(const char* text, const char* caption) override
    {
        questions.push_back({text, caption});
        if (answers.empty())
            return ANSWER_CANCEL;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool SaveFile(const char* filter, std::string& path) override
    {
        saveFilters.push_back(filter);
        if (savePaths.empty())
            return false;
        const std::optional<std::string> answer = savePaths.front();
        savePaths.pop_front();
        if (answer)
            path = *answer;
        return answer.has_value();
    }
};
