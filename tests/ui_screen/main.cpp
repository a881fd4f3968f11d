// The shell's windows on an X server of the suite's own, so that no window of the tests running beside
// it covers what these tests read off the screen.
#include "tests/support/QtTestMain.h"
#include "tests/ui_driven/OwnXDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<OwnXDisplay> display;
    if (!listing)
    {
        display = std::make_unique<OwnXDisplay>();
        if (display->name().empty())
        {
            fprintf(stderr, "No X server could be started for the screen tests\n");
            return 1;
        }
        setenv("DISPLAY", display->name().c_str(), 1);
    }
    return RunQtTests(argc, argv, "xcb");
}
