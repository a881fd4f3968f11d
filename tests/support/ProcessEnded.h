#pragma once

#include <string>

// Whether the process of the number (as text) is neither running nor waiting to be reaped.
bool ProcessEnded(const std::string& pidText);
