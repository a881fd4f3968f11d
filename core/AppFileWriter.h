#pragma once

#include "core/SafeFileWriter.h"

// Saves a file of the program folder through "<name>.tmp" (see QTE_SafeFileWriter).
class QTE_AppFileWriter : public QTE_SafeFileWriter
{
public:
    explicit QTE_AppFileWriter(const char* name);
};
