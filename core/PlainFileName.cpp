/*
 * Rejects an empty name and any name with '/', '\' or "..", even "a..b".
 */
#include "core/PlainFileName.h"

bool QTE_IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
