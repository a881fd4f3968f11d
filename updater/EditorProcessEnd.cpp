#include "updater/EditorProcessEnd.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// A positive decimal number and nothing else: "0" and negative ids would signal whole process groups.
pid_t ParseProcessId(const char* text)
{
    if (!text || *text < '1' || *text > '9')
        return 0;
    long value = 0;
    for (const char* p = text; *p; ++p)
    {
        if (*p < '0' || *p > '9')
            return 0;
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            return 0;
    }
    return static_cast<pid_t>(value);
}

bool SameFile(const char* a, const char* b)
{
    struct stat first;
    struct stat second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

class ProcessHandle
{
public:
    explicit ProcessHandle(pid_t pid) : m_fd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
    ~ProcessHandle()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool valid() const { return m_fd >= 0; }
    bool kill() const { return syscall(SYS_pidfd_send_signal, m_fd, SIGKILL, nullptr, 0) == 0; }
    // The handle becomes readable when the process has ended.
    void waitForEnd() const
    {
        pollfd ended{m_fd, POLLIN, 0};
        while (poll(&ended, 1, -1) < 0 && errno == EINTR)
        {
        }
    }

private:
    int m_fd;
};
} // namespace

void EndEditorProcess(const char* processId, const char* executablePath)
{
    const pid_t pid = ParseProcessId(processId);
    if (pid <= 0)
        return;
    // Pinned before its executable is compared, so the id cannot pass to another process in between.
    const ProcessHandle process(pid);
    if (!process.valid())
        return;
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    if (!SameFile(exe.c_str(), executablePath))
        return;
    if (process.kill())
        process.waitForEnd();
}
