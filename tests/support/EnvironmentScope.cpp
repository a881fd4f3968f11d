/*
 * Sets a variable for the object's lifetime, remembering any previous value so the destructor
 * restores it or unsets it.
 */
#include "tests/support/EnvironmentScope.h"

#include <cstdlib>

EnvironmentScope::EnvironmentScope(const char* name, const std::string& value) : m_name(name)
{
    if (const char* old = std::getenv(name))
        m_old = old;
    setenv(name, value.c_str(), 1);
}

EnvironmentScope::~EnvironmentScope()
{
    if (m_old)
        setenv(m_name, m_old->c_str(), 1);
    else
        unsetenv(m_name);
}
