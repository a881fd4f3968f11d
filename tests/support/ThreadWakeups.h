#pragma once

#include <string>
#include <sys/types.h>

// How often the process's thread of that name went to sleep of its own accord (its voluntary context
// switches, from /proc): a thread that polls for work adds to it on every pass, one that waits for work
// adds nothing while none comes. -1 when no thread has the name.
long VoluntarySwitchesOfThread(const std::string& name);

// The same for the process's thread of that id; -1 when it has none (the thread has ended).
long VoluntarySwitchesOfTask(pid_t tid);

// Whether a thread of the process has a name that begins with the text.
bool ThreadNamedRuns(const std::string& start);

// The named thread, idle, sleeps through a rest that lasts until a probe thread, sleeping a millisecond at
// a time as a thread that looks for work does, has woken fifty times, however long a loaded machine takes
// for that: the named thread does not wake once in it (a thread that polls, even every few tens of
// milliseconds, wakes in every such rest) and is on the processor for less time than the probe (a thread
// that spins, yielding between its looks, never goes to sleep but never leaves the processor either). It
// has three rests to come to sleep, what woke it last being perhaps still under way in the first. False
// when no thread has the name.
bool IdleThreadStaysAsleep(const std::string& name);
