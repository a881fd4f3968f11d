#pragma once

#include <optional>
#include <string>

// Sets an environment variable for the lifetime of the object and puts the old value (or its absence)
// back afterwards.
class EnvironmentScope
{
public:
    EnvironmentScope(const char* name, const std::string& value);
    ~EnvironmentScope();

    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};
