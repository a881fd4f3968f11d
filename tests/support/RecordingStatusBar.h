#pragma once

#include "document/StatusText.h"

#include <string>
#include <utility>
#include <vector>

// The status bar's texts in the order they were written, installed while it lives.
struct RecordingStatusBar : QTE_StatusBarService
{
    std::vector<std::pair<int, std::string>> texts;

    RecordingStatusBar() { QTE_SetStatusBarService(this); }
    ~RecordingStatusBar() override { QTE_SetStatusBarService(nullptr); }
    void SetPanelText(int panel, const char* text) override { texts.emplace_back(panel, text); }
};
