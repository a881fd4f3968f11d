#pragma once

#include "tests/support/RecordedPrompts.h"

// Recorded prompts whose yes/no/cancel questions are answered from a script, in order; with no answer
// left the question is cancelled. Every question asked is kept.
struct ScriptedQuestions : RecordedPrompts
{
    struct Question
    {
        std::string text;
        std::string caption;
    };
    std::vector<Question> questions;
    std::deque<Answer> answers;

    Answer AskYesNoCancel(const char* text, const char* caption) override
    {
        questions.push_back({text, caption});
        if (answers.empty())
            return ANSWER_CANCEL;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
