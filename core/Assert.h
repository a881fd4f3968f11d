#pragma once

#include "core/ConsoleOutput.h"

// A failed internal test is a fatal error naming the expression, the file and the line.
#define QTE_ASSERT(expression)                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expression))                                                                                   \
            QTE_FatalError("Assertion \"%s\" failed in file %s at line %d", #expression, __FILE__,           \
                           __LINE__);                                                                        \
    } while (0)
