#include "core/ThreadPauseFlags.h"

std::atomic<uint8_t> QTE_ThreadPauseFlags[3] = {0, 0, 0};
