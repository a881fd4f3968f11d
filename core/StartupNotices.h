#pragma once

#include <string>
#include <vector>

// Problems found while the editor starts, before any window can show them; the shell shows them once its
// main window is up. Any thread may add one.
void QTE_AddStartupNotice(const std::string& text);
// The notices added so far, in order; the list is empty afterwards.
std::vector<std::string> QTE_TakeStartupNotices();
