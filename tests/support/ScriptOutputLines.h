#pragma once

#include "scripting/ScriptOutput.h"

#include <string>
#include <vector>

// The script editor's output while it lives, line by line.
struct ScriptOutputLines : QTE_ScriptOutputPane
{
    std::vector<std::string> lines;

    ScriptOutputLines() { QTE_SetScriptOutputPane(this); }
    ~ScriptOutputLines() { QTE_SetScriptOutputPane(nullptr); }
    void AppendLine(const char* line) override { lines.emplace_back(line); }
};
