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
        // Asked with no as the answer an Enter gives.
        bool noByDefault = false;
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
    // The several-file open dialog and the folder browser: their filters and titles, and the answers.
    std::vector<std::string> openFilesFilters;
    std::deque<std::optional<std::vector<std::string>>> openFileLists;
    std::vector<std::string> folderTitles;
    std::deque<std::optional<std::string>> folderPaths;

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
    // Answered from the yes/no script as any other yes/no question.
    bool AskNoByDefault(const char* text, const char* caption) override
    {
        const bool yes = AskQuestion(text, caption);
        questions.back().noByDefault = true;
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

    bool OpenFiles(const char* filter, std::vector<std::string>& paths) override
    {
        openFilesFilters.push_back(filter);
        return TakeAnswer(openFileLists, paths);
    }
    bool SelectFolder(const char* title, std::string& path) override
    {
        folderTitles.push_back(title);
        return TakeAnswer(folderPaths, path);
    }

private:
    template <class Chosen> static bool TakeAnswer(std::deque<std::optional<Chosen>>& answers, Chosen& chosen)
    {
        if (answers.empty())
            return false;
        const std::optional<Chosen> answer = answers.front();
        answers.pop_front();
        if (answer)
            chosen = *answer;
        return answer.has_value();
    }
};
