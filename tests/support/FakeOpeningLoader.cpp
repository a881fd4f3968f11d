/*
 * Starts the loader, then pumps queued GUI work until enough loads are recorded.
 */
#include "tests/support/FakeOpeningLoader.h"

#include "tests/support/WaitFor.h"

bool FakeOpeningLoader::OpenQueued(size_t count)
{
    loader.Start();
    return WaitFor(
        [&]
        {
            gui.Pump();
            return storage.loads.size() >= count;
        });
}
