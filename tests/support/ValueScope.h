#pragma once

// Gives a variable (an option, a process-wide setting) a value for the lifetime of the object and
// puts the old value back afterwards.
template <typename T> class ValueScope
{
public:
    ValueScope(T& variable, T value) : m_Variable(variable), m_Saved(variable) { variable = value; }
    ~ValueScope() { m_Variable = m_Saved; }

    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

private:
    T& m_Variable;
    T m_Saved;
};
