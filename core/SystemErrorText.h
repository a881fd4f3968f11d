#pragma once

#include <string>

// Why a file operation failed, for a message to the user: the common causes in words, with the
// system's own text after them ("нет такой папки (No such file or directory)"); a cause the
// system did not give is said to be unknown.
std::string QTE_SystemErrorText(int error);
