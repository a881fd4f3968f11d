#pragma once

#include <functional>

// Polls the condition every millisecond until it holds or ten seconds have passed; answers whether it
// held. For waiting on another thread's work, never for measuring it.
bool WaitFor(const std::function<bool()>& condition);
