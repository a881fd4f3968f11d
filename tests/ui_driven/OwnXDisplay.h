#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

class TempDir;

// An X server of the run's own, so that the windows of tests running beside it neither cover the driven
// editor's screen nor are covered by its maximised main window. With a window manager, Debian's openbox
// holds the screen before the constructor returns, as on a user's desktop: focus and stacking then go as
// the manager decides. Its screen has that colour depth. Empty when no server could be started.
class OwnXDisplay
{
public:
    enum class Manager
    {
        None,
        Openbox
    };

    explicit OwnXDisplay(Manager manager = Manager::None, int depth = 24);
    ~OwnXDisplay();
    OwnXDisplay(const OwnXDisplay&) = delete;
    OwnXDisplay& operator=(const OwnXDisplay&) = delete;

    // ":N", or empty.
    const std::string& name() const { return m_sName; }
    // Why the server or its manager is not there, with what the manager said; empty when all runs.
    const std::string& failure() const { return m_sFailure; }

private:
    void StartServer(int depth);
    void StartManager();
    // The manager owns the screen's ICCCM selection; false when it ended first or never took it.
    bool WaitForManager();
    void Fail(const std::string& why);

    pid_t m_Server = -1;
    pid_t m_Manager = -1;
    // The manager's own configuration home and its log, apart from the user's.
    std::unique_ptr<TempDir> m_pManagerHome;
    std::string m_sName;
    std::string m_sFailure;
};
