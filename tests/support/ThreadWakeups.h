#pragma once

#include <string>
#include <sys/types.h>

// How often the process's thread of that name went to sleep of its own accord (its voluntary context
// switches, from /proc): a thread that polls for work adds to it on every pass, one that waits for work
// adds nothing while none comes. -1 when no thread has the name.
long VoluntarySwitchesOfThread(const std::string& name);

// The same for the process's thread of that id; -1 when it has none (the thread has ended).
long VoluntarySwitchesOfTask(pid_t tid);

// The named thread, idle, sleeps through a rest that lasts until a probe thread, sleeping a millisecond at
// a time as a thread that looks for work does, has woken fifty times, however long a loaded machine takes
// for that: the named thread woke fewer than five times (a waiting thread may see a rare spurious
// wake-up) and was on the processor for less time than the probe (a thread that spins, yielding between
// its looks, never goes to sleep but never leaves the processor either). False when no thread has the
// name.
bool IdleThreadStaysAsleep(const std::string& name);
