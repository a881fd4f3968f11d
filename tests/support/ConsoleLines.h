#pragma once

#include "core/ConsolePane.h"

#include <string>
#include <vector>

// The lines printed to the main window's console while it is set.
struct ConsoleLines : QTE_ConsolePane
{
    std::vector<std::string> lines;

    ConsoleLines() { QTE_SetMainConsolePane(this); }
    ~ConsoleLines() override { QTE_SetMainConsolePane(nullptr); }
    void AppendLine(const char* line) override { lines.emplace_back(line); }

    // True when a printed line contains the text.
    bool Contains(const std::string& text) const
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};
