#pragma once

#include <string>

#include <sys/types.h>

// An X server of the run's own, so that the windows of tests running beside it neither cover the driven
// editor's screen nor are covered by its maximised main window; its screen has that colour depth. Empty
// when no server could be started.
class OwnXDisplay
{
public:
    explicit OwnXDisplay(int depth = 24);
    ~OwnXDisplay();
    OwnXDisplay(const OwnXDisplay&) = delete;
    OwnXDisplay& operator=(const OwnXDisplay&) = delete;

    // ":N", or empty.
    const std::string& name() const { return m_sName; }

private:
    pid_t m_Server = -1;
    std::string m_sName;
};
