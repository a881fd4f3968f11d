#pragma once

#include <functional>

// Polls the condition every millisecond until it holds or thirty seconds have passed (a loaded two-core
// machine draws slowly); answers whether it held. For waiting on another thread's work, never for measuring
// it.
bool WaitFor(const std::function<bool()>& condition);
