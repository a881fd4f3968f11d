#pragma once

#include "core/ConsoleOutput.h"

// The exit status a parent process sees of a fatal exit: the low byte of the program's fatal code.
constexpr int FATAL_STATUS_SEEN_BY_PARENT = QTE_FATAL_EXIT_CODE & 0xFF;
