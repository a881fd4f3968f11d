#include "core/GLContextLock.h"

#include "engine/GLEntryPoints.h"

#include <mutex>

namespace
{
// Recursive, like the critical section the callers were written against. It exists from process
// start, so taking it before the loader starts is safe.
std::recursive_mutex& Lock()
{
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

void GLContextLock()
{
    Lock().lock();
}

void GLContextUnlock()
{
    glFinish();
    Lock().unlock();
}
