#pragma once

#include <string>

class QObject;

// The application's timers that run, each named with its owner: those of every window (the forms the
// editor makes at start among them, shown or not) and the application's own. Empty when every timer
// rests. The timers of the object that drives the test (and of its children) are left out.
std::string RunningTimers(const QObject* driver = nullptr);
