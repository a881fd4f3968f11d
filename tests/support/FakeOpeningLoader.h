#pragma once

#include "document/DocLoaderThread.h"
#include "tests/support/DocumentOpenFakes.h"
#include "tests/support/QueuedGuiThread.h"

#include <cstddef>

// The document loader opening maps through the fakes, the test's thread as its GUI thread. The loader
// is made suspended and stopped at the end.
struct FakeOpeningLoader : DocumentOpenFakes
{
    QueuedGuiThread gui;
    QTE_DocLoaderThread loader;

    ~FakeOpeningLoader() { loader.Stop(); }

    // Starts the loader and runs its opening steps until that many maps were loaded; false when they
    // were not within the wait.
    bool OpenQueued(size_t count);
};
