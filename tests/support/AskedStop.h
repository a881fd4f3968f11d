#pragma once

#include "scripting/ScriptStop.h"

#include <functional>
#include <utility>

// A script run's stop that the test's question asks for, asked as the editor's windows ask theirs: between
// the script's instructions. A wait for a program does not ask it; a stop from another thread (Request)
// ends such a wait.
class AskedStop : public QTE_ScriptStop
{
public:
    explicit AskedStop(std::function<bool()> question) : m_Question(std::move(question)) {}

    bool Requested() override
    {
        if (!RequestMade() && m_Question())
            Request();
        return RequestMade();
    }

private:
    std::function<bool()> m_Question;
};
