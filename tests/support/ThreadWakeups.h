#pragma once

#include <string>

// How often the process's thread of that name went to sleep of its own accord (its voluntary context
// switches, from /proc): a thread that polls for work adds to it on every pass, one that waits for work
// adds nothing while none comes. -1 when no thread has the name.
long VoluntarySwitchesOfThread(const std::string& name);

// The named thread, idle, sleeps through a tenth of a second in which a thread that looked for work every
// millisecond would wake dozens of times: it wakes fewer than five times (a waiting thread may see a rare
// spurious wake-up). False when no thread has the name.
bool IdleThreadStaysAsleep(const std::string& name);
