#pragma once

#include "scripting/LuaState.h"
#include "scripting/ScriptStop.h"
#include "tests/support/FileContents.h"
#include "tests/support/WaitFor.h"

#include <string>
#include <thread>

// Runs the script with a stop that another thread asks for once the file holds a number, as the user
// stops a script that waits; the file's number.
inline std::string StopOnceNumbered(const std::string& script, const std::string& pidFile)
{
    QTE_ScriptStop stop;
    std::thread stopper(
        [&]
        {
            WaitFor([&] { return !ReadWholeFile(pidFile).empty(); });
            stop.Request();
        });
    {
        QTE_LuaState state(script.c_str());
        state.Run(&stop);
    }
    stopper.join();
    return ReadWholeFile(pidFile);
}
