#pragma once

#include "tests/support/ProgramFolder.h"

#include <string>
#include <vector>

// The editor's own start in a program folder, driven by the scripted program (tests/ui_program) that
// stands in the folder as `qte`: what it reported and how the process ended.
struct ScriptedRun
{
    int status = -1;
    std::vector<std::string> report;
};

// Puts the scripted program into the folder as its editor.
void UseScriptedEditor(const ProgramFolder& program);
// Runs the folder's editor with the arguments, the user's data folder and extra environment entries
// ("NAME=value") until it ends.
ScriptedRun RunScriptedEditor(const ProgramFolder& program, const std::string& userData,
                              const std::vector<std::string>& arguments = {},
                              const std::vector<std::string>& environment = {});
