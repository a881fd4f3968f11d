#pragma once

#include <QString>

// Text for a control: UTF-8 as it is; bytes that are not valid UTF-8 (names from files made on Windows)
// are read as Windows-1251.
QString QTE_DisplayText(const char* bytes);
