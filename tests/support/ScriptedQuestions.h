#pragma once

#include "tests/support/RecordedPrompts.h"

// Recorded prompts whose yes/no/cancel questions and open and save dialogs are answered from a script, in
// order; with no answer left the question or dialog is cancelled, as is a dialog whose answer is empty.
// Yes/no questions are answered from their own script, in order, and no once it is spent. Every question
// asked and every dialog's filter are kept.
struct ScriptedQuestions : RecordedPrompts
{
    struct Question
    {
        std::string text;
        std::string caption;
    };
    std::vector<Question> questions;
    std::deque<Answer> answers;
    std::deque<bool> yesNoAnswers;
    std::vector<std::string> saveFilters;
    std::deque<std::optional<std::string>> savePaths;
    std::vector<std::string> openFilters;
    // The filter entry each open dialog started on, from 1.
    std::vector<int> openFilterIndexes;
    std::deque<std::optional<std::string>> openPaths;

    Answer AskYesNoCancel(const char* text, const char* caption) override
    {
        questions.push_back({text, caption});
        if (answers.empty())
            return ANSWER_CANCEL;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool AskQuestion(const char* text, const char* caption) override
    {
        questions.push_back({text, caption});
        if (yesNoAnswers.empty())
            return false;
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    bool SaveFile(const char* filter, std::string& path) override
    {
        saveFilters.push_back(filter);
        return TakeAnswer(savePaths, path);
    }
    bool OpenFile(const char* filter, std::string& path, int filterIndex) override
    {
        openFilters.push_back(filter);
        openFilterIndexes.push_back(filterIndex);
        return TakeAnswer(openPaths, path);
    }

private:
    static bool TakeAnswer(std::deque<std::optional<std::string>>& answers, std::string& path)
    {
        if (answers.empty())
            return false;
        const std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (answer)
            path = *answer;
        return answer.has_value();
    }
};
