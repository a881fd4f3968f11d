#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts the program with the arguments and the extra environment entries ("NAME=value"), the input
// written to its standard input, which is then closed; -1 when it could not start.
pid_t StartWithInput(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                     const std::string& input);
// Waits for the process and answers its exit code as a parent sees it, or -1 when a signal ended it.
int ExitStatusOf(pid_t pid);
// The running processes whose parent is `parent` and whose command line holds every one of `words`.
std::vector<pid_t> ChildrenWith(pid_t parent, const std::vector<std::string>& words);
// The process has installed a handler of its own for SIGTERM.
bool HandlesTerminate(pid_t pid);
