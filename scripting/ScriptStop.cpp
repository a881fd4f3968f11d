#include "scripting/ScriptStop.h"

#include "scripting/ScriptOutput.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

QTE_ScriptStop::QTE_ScriptStop() : m_iStop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

QTE_ScriptStop::~QTE_ScriptStop()
{
    if (m_iStop >= 0)
        close(m_iStop);
}

void QTE_ScriptStop::Request()
{
    m_bRequested = true;
    if (m_iStop < 0)
        return;
    const uint64_t one = 1;
    // A counter already at its top is readable as it is.
    while (write(m_iStop, &one, sizeof(one)) < 0 && errno == EINTR)
    {
    }
}

bool QTE_ScriptStop::Requested()
{
    return RequestMade();
}

bool QTE_ScriptStop::WaitReadable(int descriptor)
{
    for (;;)
    {
        if (RequestMade())
            return false;
        pollfd ready[] = {{descriptor, POLLIN, 0}, {m_iStop, POLLIN, 0}};
        const int polled = poll(ready, 2, -1);
        if (polled > 0 && ready[0].revents != 0)
            return !RequestMade();
        // Interrupted or short of memory for a moment, poll is asked again; any other failure lasts, and
        // asking again would only spin: the run stops, saying why.
        if (polled < 0 && errno != EINTR && errno != EAGAIN)
        {
            QTE_ScriptPrintf("Ожидание скрипта не удалось (%s): скрипт остановлен", strerror(errno));
            Request();
            return false;
        }
    }
}
