#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform
{
// Starts argv[0] (a name without a folder is looked up on PATH) with the arguments, its standard input on
// /dev/null (so it never waits for this process's input), in the working folder unless that is empty; a
// silent program's output goes to /dev/null as well. Answers 0 with the child's id, or the errno that kept it
// from starting.
int StartProgram(const std::vector<std::string>& argv, const std::string& workingDirectory, bool silent,
                 pid_t* child);

// Waits for a started program; its exit code, or -1 when a signal ended it.
int WaitForProgram(pid_t child);
} // namespace platform
